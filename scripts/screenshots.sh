#!/usr/bin/env bash
# Pictures of the program's windows for a look before a release: the main
# window (duct and outlet tabs), the settings dialog (duct and outlet styles),
# the style-name dialog and the about box, in English and in Japanese.
#
#   scripts/screenshots.sh FOLDER [FONT_SIZE...]
#
# Without font sizes the windows show the platform's default font; with them,
# one set of pictures per size (the settings dialog offers 8 to 12). Each set
# is taken at 96 and at 144 pixels per inch, into FOLDER/96dpi and
# FOLDER/144dpi. BUILD names the build folder (default: build); the windows
# are drawn off screen, so no display is needed.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 FOLDER [FONT_SIZE...]" >&2
  exit 2
fi
out=$1
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(0)

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
[ -d "$build" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target venmora_screenshots >/dev/null
tool=$build/bin/venmora_screenshots

for dpi in 96 144; do
  mkdir -p "$out/${dpi}dpi"
  for lang in en ja; do
    case $lang in
      en) locale=en_US.UTF-8 ;;
      ja) locale=ja_JP.UTF-8 ;;
    esac
    for size in "${sizes[@]}"; do
      args=("$out/${dpi}dpi" "$lang")
      [ "$size" = 0 ] || args+=("$size")
      # Qt's own scaling off: the program sees the density and lays its
      # windows out for it, the hardest case for the texts to fit. The
      # screen is a common desktop's (1280x1024), not the 800x600 that the
      # off-screen platform gives by default.
      env LANG=$locale LC_ALL= QT_QPA_PLATFORM="offscreen:configfile=$root/tests/gui/offscreen_screen.json" \
        QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=$dpi \
        "$tool" "${args[@]}"
    done
  done
done
