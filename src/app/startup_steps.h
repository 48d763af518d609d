#pragma once
// The steps of the main window's start-up handler (TForm1::FormCreate,
// startup.cpp), one function per step or group of steps, in the files
// src/app/startup_*.cpp. Each works on the window it is given.

#include "app/startup_placement.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TForm1;

namespace venmora {
class IniDocument;
struct StyleMessage;
} // namespace venmora

namespace venmora::startup {

// startup_font.cpp
void ClearFontMembers(TForm1 &form);
void ReadFontSection(TForm1 &form, const IniDocument &settings);  // guarded
void ApplyInterfaceFont(TForm1 &form);                        // fall-backs, window font
void MakeValueFieldsBold(TForm1 &form);

// startup_captions.cpp
void SetAccentColours(TForm1 &form);
void PlaceStatusNotice(TForm1 &form);
void MoveModeButtonsOntoGroups(TForm1 &form);
void SetMenuCaptions(TForm1 &form);
void SetGroupBoxCaptions(TForm1 &form);
// The fixed part of the rights notice, directly before string-table entry
// 1090 (which begins with its own blank). The about box shows the same
// notice, so it ends in the copyright sign.
inline constexpr const char *kNoticePrefix = "Copyright \u00A9";

// startup_settings.cpp
void ReadSettingsSection(TForm1 &form, const IniDocument &settings);  // guarded
void PrepareThemeAndLanguageMenus(TForm1 &form);

// startup_styles.cpp
// Loads the duct styles into the window's tables and DuctStyleCB and, when
// a source gave fields, brings DuctStyleIndex into range.
void LoadDuctStyles(TForm1 &form);
// The same for the outlet styles; then selects and applies the saved one.
void LoadAndSelectDiffuserStyles(TForm1 &form);
void SelectDuctStyle(TForm1 &form);
// Shows one message of the style layer: a record that cannot be read in the
// application's error box, every other message in an OK box.
void ShowStyleMessage(const StyleMessage &message);

// startup_materials.cpp
void BuildMaterialTable(TForm1 &form);

// startup.cpp
void EmptyTables(TForm1 &form);

// startup_window.cpp
// The primary screen's whole area, or the part windows may take.
ScreenArea PrimaryScreenArea(bool available = false);
// The window's client size kept and its outer bounds (client and frame)
// centred on the primary screen: at once, and again once a window manager
// has framed the window, whose frame is not known before. The whole window
// stays on the work area: where client and frame do not fit there, the
// client gives up what they lack.
void CentreOnScreen(TForm1 &form);
// The same, with the window's top-left corner kept (within the work area).
void KeepOnScreen(TForm1 &form);
// The outer bounds the placement restored (`restored`, taken before any
// change made after RestoreWindowPlacement), made wider and taller where the
// client would be narrower than `leastClientWidth` or lower than
// `leastClientHeight` once the frame is taken off: at once, and again once
// the frame is known.
void RaiseOnScreen(TForm1 &form, const OuterBounds &restored, int leastClientWidth, int leastClientHeight);
// True when the settings file holds none of the main window's placement
// keys in [Window] (the settings dialog's keys there do not count).
bool IsFirstStart(const IniDocument &settings);

// startup_fit.cpp (what it measures: startup_fit_measures.h and
// startup_fit_layout.h)
// The last step. Every start: the window's least width (LeastClientWidth)
// becomes its minimum. A first start (IsFirstStart): widens the default
// window, once the captions are final, until every value box of the
// properties panels holds the widest value the loaded styles give for
// typical flows (of a long list, the styles that stand for it:
// startup_fit_styles.h) and the tabs hold every summary line and mode
// button; makes both panels as high as their last rows need and the window
// tall enough for two candidate rows (all within the screen's available
// area), and centres it again. A start with a stored placement after a
// restart for a new language or font (RestartedForAppearance), or right
// after the import of an earlier version's settings (`imported`: its
// placement was laid out in other fonts, or is the import's default):
// FitRestartedWindow. Any other start keeps the stored placement, widened
// to the least width where it is narrower.
void FitWindowToFont(TForm1 &form, const IniDocument &settings, bool imported);
class CaptionMeasure;
// Widens the window where the texts of the new font or language need more
// room than the stored width gives, as a first start fits them, and raises
// each properties panel to the height its last row needs, never lowering
// either, and the window's height where a candidate list would then show
// less than two rows; the frame a window manager adds is taken off the
// restored outer size (RaiseOnScreen). `leastWidth` is the window's least
// client width.
void FitRestartedWindow(TForm1 &form, CaptionMeasure &measure, int leastWidth);
// After the settings dialog's Apply: where a kind's styles hold one whose
// numbers and units the window's width does not stand for yet (the first
// style of a kind, a new style, one edited), the window is fitted to every
// style as FitRestartedWindow fits it, from its present size: widened where
// their values or summary lines need more room, never narrower or lower.
// The styles in force are what the width stands for from then on.
void FitWindowToNewStyles(TForm1 &form);
// Whether this run was started by the restart that a change of language or
// font asks for (the program entry sets it from its command line).
void SetRestartedForAppearance(bool on);
bool RestartedForAppearance();

} // namespace venmora::startup

// What the import of an earlier version's settings did.
struct LegacyImport {
    // The settings file holds them now: this start is the first with them,
    // though it finds a placement stored.
    bool imported = false;
    // Style lists carried over only in part, for they held more than the
    // program reads back: the list's name and the number of style lines
    // carried over.
    std::vector<std::pair<std::string, std::size_t>> cutLists;
};

// The earlier version's settings and style lists, left in a Wine prefix's
// user.reg, carried into the settings file on the first start of this
// version (startup_legacy.cpp).
LegacyImport ImportRegistrySettings();
// The interface language the earlier version was set to (0 English, 1
// Japanese), when this start will import its settings and it left one;
// nullopt otherwise. The window's construction chooses the language before
// the import runs, and takes this one first.
std::optional<int> LegacyLanguage();
