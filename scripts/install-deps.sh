#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Does nothing when they are all present; runs as root or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  fonts-dejavu-core locales
  # A real X server with reparenting window managers (twm, also with its focus
  # following the pointer, and Openbox's click to focus), and the CJK fonts
  # the Japanese interface is drawn with, for the window, focus and
  # text-fit tests.
  xvfb twm openbox x11-utils fonts-noto-cjk
  # The window tests' own X client (tests/x11): find and close the window.
  libx11-dev
  # Key presses and clicks through the X server (XTest), as a user gives them.
  libxtst-dev
  # setxkbmap: a journey types with a German layout's AltGr.
  x11-xkb-utils
  # The X protocol: the program keeps the keyboard focus with its windows
  # against a window manager's moves (focus_keeper.cpp).
  libxcb1-dev
  # X session management: the session-end tests play the session manager.
  libsm-dev
  # Qt's own translations: message-box buttons and file dialogs in Japanese.
  qt6-translations-l10n
  # A file system that keeps no locks (FUSE), for the tests of the program
  # on one.
  libfuse3-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
