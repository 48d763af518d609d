// Themes. The program keeps the theme settings (folder of the skin files,
// the chosen skin's name, whether a skin is in force, hue offset) and the
// colours the window code asks for; drawing stays Qt's own, with the skin's
// colours, turned round the colour wheel by the hue offset, as the
// application palette. While a skin is in force the outlines of check boxes
// and radio buttons are drawn so that they stand out from the window, and a
// text the style draws on a face of its own shade reads on that face
// (KeepTextColour).
//
// A skin file ("<name>.asz" in the skin folder) is a small text of palette
// colours:
//
//   ; comment
//   [Colors]
//   Window=#E4ECF2
//   WindowText=#1B2B3A
//   Button=#D3E0EA
//   ...
//
// Keys are the palette roles (Window, WindowText, Base, AlternateBase, Text,
// Button, ButtonText, BrightText, Light, Midlight, Dark, Mid, Shadow,
// Highlight, HighlightedText, Link, LinkVisited, ToolTipBase, ToolTipText,
// PlaceholderText), in any letter case; values "#RRGGBB" or "#RGB". Lines
// that say nothing usable are passed over, and a file that cannot be read at
// all gives the built-in look. A role a file leaves out keeps the built-in
// look where that goes with what the file gives (CompleteSkinColours).
//
// What each role colours: Window the window, the dialogs and the open
// drop-down lists, WindowText every label, group-box title, tab caption and
// item of an open drop-down list; Button the tab pages and the tabs, the
// buttons and the closed drop-down lists, ButtonText their texts; Base and
// Text the boxes, the lists and the pop-up menu; Highlight and
// HighlightedText a selected item; ToolTipBase and ToolTipText the hints.
// The result boxes show the theme's Window and WindowText, and so do the
// size boxes until a mode is chosen (then a box to type into, or a button
// face while they only show a size).
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace venmora::widgets {

// The colours a skin file gives, by palette role.
using SkinColours = std::map<QPalette::ColorRole, QColor>;

SkinColours ParseSkinText(std::string_view text);
// Empty when the file cannot be read, is no regular file or is larger than
// any text file the program reads.
SkinColours ReadSkinFile(const std::string &path);

// The colours a skin file gives, completed so that the roles it leaves out
// go with the ones it gives: Button and ButtonText take Window and
// WindowText where the file gives only those, and the other way round; a
// text or background whose partners the file gives (WindowText on Window and
// on Button, ButtonText on Button, Text on Base, HighlightedText on
// Highlight, ToolTipText on ToolTipBase) keeps its built-in colour only
// while that stands out from each partner as a text must (4.5:1), at hue
// offset 0 and at each of `hueOffsets`, else it is moved toward black or
// white until it does; AlternateBase and PlaceholderText follow Base and
// Text. Pairs the file gives whole are kept as they are.
SkinColours CompleteSkinColours(const SkinColours &given, const QPalette &builtIn,
                                std::span<const int> hueOffsets = {});

// The palette of a skin: the built-in palette with the skin's completed
// colours, the shades of buttons derived from its button colour and the
// disabled texts toned down toward their backgrounds.
QPalette SkinPalette(const SkinColours &colours, const QPalette &builtIn, std::span<const int> hueOffsets = {});

// While a skin is worn, a text the widget style draws on a face lighter or
// darker than the palette colour the text was chosen for (a button's
// gradient, a tab, a group's tint) takes the shade that reads on that face.
// A widget whose window chose its text colour for what lies beneath it
// itself (the embossed notice, whose text lies over its own highlight) is
// left out with this.
void KeepTextColour(QWidget *w);

// `c` turned `degrees` round the hue circle (either way); greys, which have
// no hue, stay as they are, and so do the saturation, the value and alpha.
QColor RotateHue(const QColor &c, int degrees);
// Every colour of every group of `p` turned so.
QPalette RotatePalette(const QPalette &p, int degrees);

// The names of the skin files of a folder ("*.asz", the extension in any
// letter case), in the order the folder yields them, each without its
// extension. Folders are passed over, and so is a file called ".asz" alone,
// which names no theme.
std::vector<std::string> SkinFileNames(const std::string &folder);

// The path of the skin file `name` stands for in `folder`: "<name>.asz",
// found also when its letter case differs; a folder does not count. Empty
// when there is none.
std::string FindSkinFile(const std::string &folder, const std::string &name);

class SkinManager : public QObject {
public:
    explicit SkinManager(QObject *parent = nullptr) : QObject(parent) {}
    // Gives the application its built-in look back when this manager's skin
    // is in force.
    ~SkinManager() override;

    SkinManager(const SkinManager &) = delete;
    SkinManager &operator=(const SkinManager &) = delete;

    std::string SkinDirectory;
    std::string SkinName;
    // Whether a skin is in force. SetActive switches; writing the flag
    // itself changes no colour.
    bool Active = false;
    // Degrees every colour of the skin is turned round the hue circle. Set
    // it with SetHueOffset, which redraws.
    int HueOffset = 0;
    // The hue offsets besides 0 the program shows a skin at: the colours a
    // skin leaves out are chosen to be readable at each.
    std::vector<int> ShownAtHueOffsets;
    // The skin's main background and text colours while it is in force, as
    // the file gives them (at hue offset 0).
    QColor GlobalColor = QColor(0xF0, 0xF0, 0xF0);
    QColor GlobalFontColor = Qt::black;
    std::string Version = EngineVersion();

    // A colour of the skin's palette while it is in force, at hue offset 0.
    QColor SkinColor(QPalette::ColorRole role) const { return palette_.color(QPalette::Active, role); }

    // The main colours as drawn now, at the hue offset in force.
    QColor GetGlobalColor() const { return GlobalColorAt(HueOffset); }
    QColor GetGlobalFontColor() const { return GlobalFontColorAt(HueOffset); }
    // The main colours as drawn at hue offset `degrees`.
    QColor GlobalColorAt(int degrees) const { return RotateHue(GlobalColor, degrees); }
    QColor GlobalFontColorAt(int degrees) const { return RotateHue(GlobalFontColor, degrees); }

    // Turns the skin's colours by `degrees` (0 gives them as the file has
    // them); while this manager's skin is in force the application is
    // redrawn with them at once.
    void SetHueOffset(int degrees);

    // true: reads skin SkinName from SkinDirectory and gives the application
    // its colours (again, also when it is in force already); a skin that
    // cannot be found or read draws in the built-in look. false: back to the
    // built-in look.
    void SetActive(bool on);

    static std::string EngineVersion() { return "1.0"; }

private:
    // The skin's palette at hue offset 0.
    QPalette palette_;
};

// Ties one window to the theme manager.
class SkinProvider : public QObject {
public:
    explicit SkinProvider(QObject *parent = nullptr) : QObject(parent) {}

    SkinManager *Manager = nullptr;
    std::string SkinSection = "FORM";
};

} // namespace venmora::widgets
