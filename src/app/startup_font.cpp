#include "app/startup_font.h"

#include <QFont>

namespace venmora::startup {

FontStyleSet DecodeFontStyle(const QString &letters)
{
    FontStyleSet s;
    s.bold = letters.contains(QLatin1Char('B'), Qt::CaseSensitive);
    s.italic = letters.contains(QLatin1Char('I'), Qt::CaseSensitive);
    s.underline = letters.contains(QLatin1Char('U'), Qt::CaseSensitive);
    s.strikeOut = letters.contains(QLatin1Char('S'), Qt::CaseSensitive);
    return s;
}

FontMembers WithFontFallbacks(FontMembers read, const CurrentFont &current)
{
    if (read.charset == 0)
        read.charset = current.charset;
    if (read.name.isEmpty())
        read.name = current.name;
    if (read.size < 4 || read.size > 15)
        read.size = current.size;
    return read;
}

void ApplyFontMembers(QFont &font, const FontMembers &members)
{
    const FontStyleSet s = DecodeFontStyle(members.style);
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    font.setStrikeOut(s.strikeOut);
    font.setFamily(members.name);
    if (members.size > 0)
        font.setPointSize(members.size);
}

void MakeBoldOnly(QFont &font)
{
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
}

} // namespace venmora::startup
