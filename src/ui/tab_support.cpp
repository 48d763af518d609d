/*
 * Turns the form's parallel style lists into the plain structs the calculations take, and gathers
 * small helpers for messages, strict text reading and widget looks. A style is read by plain index
 * from each list, so the index has to pass HasDuctStyle or HasOutletStyle first. Air travels apart
 * from the style, as the density and viscosity that Environment copies from the form. The desktop
 * opener is the one piece of state held here.
 */
#include "ui/tab_support.h"

#include "app/Main.h"
#include "app/string_table.h"
#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QPalette>
#include <QUrl>
#include <QVariant>
#include <QGuiApplication>

#include <charconv>
#include <cmath>

namespace venmora::ui {

ConversionError::ConversionError(const std::string &text)
    : std::runtime_error("'" + text + "' is not a valid floating point value")
{
}

namespace {
template <class V>
bool Indexes(const V &table, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < table.size();
}
} // namespace

bool HasDuctStyle(const TForm1 &f)
{
    // A single list too short refuses the index. The pressure, temperature and humidity lists
    // count too: DuctStyleAt skips them, but the sweep of typical values computes each style's air
    // from them.
    const int i = f.DuctStyleIndex;
    return Indexes(f.DuctStyleNames, i) && Indexes(f.DuctMaxVelocities, i) && Indexes(f.DuctMaxLosses, i) &&
           Indexes(f.DuctMaxAspects, i) && Indexes(f.DuctRoughnesses, i) && Indexes(f.DuctPressures, i) &&
           Indexes(f.DuctTemperatures, i) && Indexes(f.DuctHumidities, i) && Indexes(f.DuctFlowUnits, i) &&
           Indexes(f.DuctLossUnits, i) && Indexes(f.DuctVelocityUnits, i) && Indexes(f.DuctLengthUnits, i) &&
           Indexes(f.DuctPressureUnits, i) && Indexes(f.DuctTempUnits, i);
}

bool HasOutletStyle(const TForm1 &f)
{
    const int i = f.DiffuserStyleIndex;
    return Indexes(f.DiffuserStyleNames, i) && Indexes(f.DiffuserFreeAreas, i) &&
           Indexes(f.DiffuserVelocities, i) && Indexes(f.DiffuserMaxAspects, i) &&
           Indexes(f.DiffuserFlowUnits, i) && Indexes(f.DiffuserVelocityUnits, i) &&
           Indexes(f.DiffuserLengthUnits, i) && Indexes(f.DiffuserAreaUnits, i);
}

DuctStyleValues CurrentDuctStyle(const TForm1 &f) { return DuctStyleAt(f, f.DuctStyleIndex); }

DuctStyleValues DuctStyleAt(const TForm1 &f, int i)
{
    DuctStyleValues s;
    s.maxVelocity = f.DuctMaxVelocities[i];
    s.maxLoss = f.DuctMaxLosses[i];
    s.maxAspect = f.DuctMaxAspects[i];
    s.roughness = f.DuctRoughnesses[i];
    s.flowUnit = f.DuctFlowUnits[i];
    s.lossUnit = f.DuctLossUnits[i];
    s.velocityUnit = f.DuctVelocityUnits[i];
    s.lengthUnit = f.DuctLengthUnits[i];
    s.pressureUnit = f.DuctPressureUnits[i];
    return s;
}

OutletStyleValues CurrentOutletStyle(const TForm1 &f)
{
    // Units and aspect limit stay as listed; only velocity and free ratio are replaced by the
    // form's own fields.
    OutletStyleValues s = OutletStyleAt(f, f.DiffuserStyleIndex);
    // The applied style's limits, as the tab holds them.
    s.velocity = f.DiffuserVelocity;
    s.freeRatio = f.DiffuserFreeRatio;
    return s;
}

OutletStyleValues OutletStyleAt(const TForm1 &f, int i)
{
    OutletStyleValues s;
    s.velocity = f.DiffuserVelocities[i];
    // The list holds a percentage, while the form's DiffuserFreeRatio is already a ratio and is
    // copied undivided.
    s.freeRatio = f.DiffuserFreeAreas[i] / 100;
    s.maxAspect = f.DiffuserMaxAspects[i];
    s.flowUnit = f.DiffuserFlowUnits[i];
    s.velocityUnit = f.DiffuserVelocityUnits[i];
    s.lengthUnit = f.DiffuserLengthUnits[i];
    s.areaUnit = f.DiffuserAreaUnits[i];
    return s;
}

CalcEnv Environment(const TForm1 &f)
{
    CalcEnv env;
    // The form's air belongs to one duct style, so a sweep over several overwrites density and
    // viscosity for each.
    env.density = f.Density;
    env.viscosity = f.Viscosity;
    env.gravity = f.Gravity;
    env.pi = f.Pi;
    env.roundMark = f.RoundMark;
    env.localeSep = ResultSeparator(f);
    return env;
}

std::string ResultSeparator(const TForm1 &f) { return f.LocaleSepNotDot ? f.LocaleDecimalSep : std::string("."); }

UnitTable Units(const TForm1 &f)
{
    UnitTable t;
    t.UnitFactors = f.UnitFactors;
    t.UnitNames = f.UnitNames;
    return t;
}

bool AirUsable(const TForm1 &f)
{
    // NaN would fail the comparisons anyway, but infinity would pass them without isfinite.
    return std::isfinite(f.Density) && std::isfinite(f.Viscosity) && f.Density > 0 && f.Viscosity > 0;
}

// isVisible would also be false while a parent is hidden; isHidden is not affected by that.
bool Shown(const QWidget *w) { return !w->isHidden(); }

void ShowErrorMessage(int id)
{
    widgets::MessageBox(LoadStr(id), LoadStr(1094), widgets::MsgButtons::Ok, widgets::MsgIcon::Error);
}

void CopyToClipboard(const std::string &text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

namespace {
// Empty unless a test sets it; setting an empty function brings the desktop back.
std::function<void(const std::string &)> g_opener;
}

void SetDesktopOpenerForTests(std::function<void(const std::string &path)> opener) { g_opener = std::move(opener); }

void OpenWithDesktop(const std::string &path)
{
    if (g_opener) {
        g_opener(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::string TrimBlanks(const std::string &text)
{
    std::size_t b = 0, e = text.size();
    // Without the cast, UTF-8 bytes from 0x80 up are negative where char is signed and would be
    // trimmed as blanks.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    // Stopping at b makes a text of blanks alone come out empty.
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

bool ReadWholeNumber(const std::string &text, long long &value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const char *first = text.data() + i;
    const char *last = text.data() + text.size();
    bool negative = false;
    // from_chars takes no plus sign, so the sign is read here.
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // from_chars would accept a minus of its own, so "+-5" has to be stopped here.
    if (first == last || *first < '0' || *first > '9')
        return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // Overflow and leftovers such as the blank in "12 " both fail, leaving value untouched. The
    // digits are read as a positive number, so negating cannot overflow.
    if (ec != std::errc() || end != last)
        return false;
    value = negative ? -v : v;
    return true;
}

QColor WindowColour() { return QApplication::palette().color(QPalette::Base); }
QColor ButtonFaceColour() { return QApplication::palette().color(QPalette::Button); }

void SetSizeBoxEditable(widgets::Edit *box, bool editable)
{
    const QPalette look = QApplication::palette();
    box->SetColor(look.color(editable ? QPalette::Base : QPalette::Button));
    box->SetFontColor(look.color(editable ? QPalette::Text : QPalette::ButtonText));
    box->SetReadOnly(!editable);
}

void ShowHint(QWidget *w, bool show)
{
    // The hint text waits in a property while it is not shown.
    if (!show) {
        // Hiding twice would otherwise store the emptied tooltip over the saved hint.
        if (!w->toolTip().isEmpty())
            w->setProperty("venmoraHint", w->toolTip());
        w->setToolTip(QString());
    } else if (w->toolTip().isEmpty()) {
        // Reached only with no tooltip set, so a text given while shown is kept.
        w->setToolTip(w->property("venmoraHint").toString());
    }
}

} // namespace venmora::ui
