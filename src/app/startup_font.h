#pragma once
// The interface font that the [Font] section of the settings file chooses:
// decoding of the style letters and the fall-backs to the window's own font
// for values that are unset or out of range.

#include <QString>

class QFont;

namespace venmora::startup {

struct FontStyleSet {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontStyleSet &) const = default;
};

// "B", "I", "U", "S" anywhere in the text, upper case only, each counted once;
// every other character is ignored.
FontStyleSet DecodeFontStyle(const QString &letters);

// The four values of the section as the start-up holds them.
struct FontMembers {
    int charset = 0;
    QString name;
    int size = 0;
    QString style;
    bool operator==(const FontMembers &) const = default;
};

// The window's font before the section is applied.
struct CurrentFont {
    int charset = 0;
    QString name;
    int size = 0;
};

// Character set 0 and an empty name take the current font's; a size outside
// 4..15 points takes the current size. The style letters stay as read.
FontMembers WithFontFallbacks(FontMembers read, const CurrentFont &current);

// The window font that the members describe: the style set replaces the
// whole style, then the face name and the size in points are set. (A
// character-set number has no meaning for a Qt font; it is only kept.)
void ApplyFontMembers(QFont &font, const FontMembers &members);

// The face of a value field: the window font, bold and nothing else.
void MakeBoldOnly(QFont &font);

} // namespace venmora::startup
