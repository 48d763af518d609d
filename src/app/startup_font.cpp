/*
 * Turns stored font settings into the window's font. The members on the form are cleared, filled
 * from the settings document, completed from the font the window already has, then written back
 * and applied. ClearFontMembers has to come first, because it also copies the form's font into
 * WindowFont, which supplies the fall-backs and is then changed in place.
 */
#include "app/startup_font.h"

#include "app/Main.h"
#include "app/startup_steps.h"
#include "platform/ini_file.h"

#include <QFont>
#include <QFontInfo>

#include <initializer_list>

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
    // The limits themselves are kept: 4 and 15 stay, while 16 takes the current size rather than
    // 15. The 0 left by ClearFontMembers falls outside too, so an unset size needs no test of its
    // own. The current size is not held to the range.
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
    // Setting a style to false still marks it as set in a Qt font, so an italic window font does
    // not pass its slant on to a control given this font.
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
}

} // namespace venmora::startup

// ---- the start-up steps on the window ----------------------------------------

namespace venmora::startup {

namespace {

// A Qt font carries no character set; the window font counts as the
// platform's default set.
constexpr int kDefaultCharset = 1;

int PointSizeOf(const QFont &font)
{
    // Qt gives -1 here for a font sized in pixels; the size then comes from the font actually
    // matched, and 9 is the last resort.
    if (font.pointSize() > 0)
        return font.pointSize();
    const int fromInfo = QFontInfo(font).pointSize();
    return fromInfo > 0 ? fromInfo : 9;
}

} // namespace

void ClearFontMembers(TForm1 &form)
{
    form.FontCharset = 0;
    form.FontName.clear();
    form.FontSize = 0;
    form.FontStyle.clear();
    form.WindowFont = form.font();
}

void ReadFontSection(TForm1 &form, const IniDocument &settings)
{
    // A failure keeps what was read before it; the fall-backs fill the rest.
    try {
        // Each member is its own default, so an absent key leaves the cleared value for the
        // fall-backs to recognise.
        form.FontCharset = settings.ReadInteger("Font", "Font_Charset", form.FontCharset);
        form.FontName = settings.ReadString("Font", "Font_Name", form.FontName);
        form.FontSize = settings.ReadInteger("Font", "Font_Size", form.FontSize);
        form.FontStyle = settings.ReadString("Font", "Font_Style", form.FontStyle);
    } catch (...) {
    }
}

void ApplyInterfaceFont(TForm1 &form)
{
    // Taken before ApplyFontMembers overwrites WindowFont.
    const CurrentFont current{kDefaultCharset, form.WindowFont.family(), PointSizeOf(form.WindowFont)};
    const FontMembers chosen = WithFontFallbacks(
        {form.FontCharset, QString::fromStdString(form.FontName), form.FontSize,
         QString::fromStdString(form.FontStyle)},
        current);
    form.FontCharset = chosen.charset;
    form.FontName = chosen.name.toStdString();
    form.FontSize = chosen.size;
    ApplyFontMembers(form.WindowFont, chosen);
    form.setFont(form.WindowFont);
}

void MakeValueFieldsBold(TForm1 &form)
{
    // Only the style is set on these controls: face and size stay the
    // window's.
    QFont bold;
    MakeBoldOnly(bold);
    for (QWidget *w : std::initializer_list<QWidget *>{
             form.Q1, form.whl, form.E_w, form.E_h, form.E_as, form.E_wv, form.E_ap, form.E_dp, form.E_aq,
             form.E_fai, form.M_wv, form.Q3, form.hsbox, form.bE_w, form.bE_h, form.hsk, form.hsj, form.hsv,
             form.hsy, form.haq})
        w->setFont(bold);
}

} // namespace venmora::startup
