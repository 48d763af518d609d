#include "platform/widgets/skin.h"

#include "platform/file_open.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace venmora::widgets {

namespace {

constexpr std::array<std::pair<std::string_view, QPalette::ColorRole>, 20> kRoles{{
    {"window", QPalette::Window},
    {"windowtext", QPalette::WindowText},
    {"base", QPalette::Base},
    {"alternatebase", QPalette::AlternateBase},
    {"text", QPalette::Text},
    {"button", QPalette::Button},
    {"buttontext", QPalette::ButtonText},
    {"brighttext", QPalette::BrightText},
    {"light", QPalette::Light},
    {"midlight", QPalette::Midlight},
    {"dark", QPalette::Dark},
    {"mid", QPalette::Mid},
    {"shadow", QPalette::Shadow},
    {"highlight", QPalette::Highlight},
    {"highlightedtext", QPalette::HighlightedText},
    {"link", QPalette::Link},
    {"linkvisited", QPalette::LinkVisited},
    {"tooltipbase", QPalette::ToolTipBase},
    {"tooltiptext", QPalette::ToolTipText},
    {"placeholdertext", QPalette::PlaceholderText},
}};

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "#RRGGBB" or "#RGB"; invalid otherwise.
QColor ParseColour(std::string_view v)
{
    if (v.size() != 7 && v.size() != 4)
        return {};
    if (v[0] != '#')
        return {};
    std::array<int, 6> d{};
    for (std::size_t i = 1; i < v.size(); ++i) {
        d[i - 1] = HexDigit(v[i]);
        if (d[i - 1] < 0)
            return {};
    }
    if (v.size() == 4)
        return QColor(d[0] * 17, d[1] * 17, d[2] * 17);
    return QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
}

std::optional<QPalette::ColorRole> RoleNamed(std::string_view key)
{
    for (const auto &[name, role] : kRoles)
        if (EqualsIgnoringCase(key, name))
            return role;
    return std::nullopt;
}

// a moved toward b by t (0..1).
QColor Mix(const QColor &a, const QColor &b, double t)
{
    auto m = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// The palette in force before the first skin, and the manager whose skin
// the application wears now.
std::optional<QPalette> g_builtIn;
const SkinManager *g_wearer = nullptr;

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a text needs against its background to be read at ease (WCAG AA).
constexpr double kReadableContrast = 4.5;

// `c`, or where it does not stand out from `against` as a text does, `c`
// moved toward black or white (whichever stands out more) until it does.
QColor ReadableAgainst(const QColor &c, const QColor &against)
{
    if (Contrast(c, against) >= kReadableContrast)
        return c;
    const QColor extreme = Contrast(Qt::black, against) >= Contrast(Qt::white, against) ? QColor(Qt::black)
                                                                                         : QColor(Qt::white);
    for (int step = 1; step < 20; ++step) {
        const QColor m = Mix(c, extreme, step / 20.0);
        if (Contrast(m, against) >= kReadableContrast)
            return m;
    }
    return extreme;
}

// The outline of a check box or radio button: the window's text colour,
// softened toward the window as far as it still stands out from it as
// clearly as a text (4.5:1; an antialiased line shows a little less).
QColor IndicatorOutline(const QPalette &p)
{
    const QColor text = p.color(QPalette::WindowText), window = p.color(QPalette::Window);
    for (double t = 0.6; t > 0; t -= 0.05) {
        const QColor c = Mix(text, window, t);
        if (Contrast(c, window) >= kReadableContrast)
            return c;
    }
    return text;
}

// The style of the application once a skin has been worn: the style it had,
// with the outlines of check boxes and radio buttons drawn again in a colour
// that stands out from a skin's window (the style's own outline is the window
// colour a little darker, lost on a dark skin), and the tab pages in the
// skin's button colour itself. The built-in look is left as the style draws
// it.
class ThemeStyle : public QProxyStyle {
public:
    explicit ThemeStyle(QStyle *base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        if (g_wearer && pe == PE_FrameTabWidget) {
            // The style tints the pages paler than the skin's button colour,
            // which takes from the contrast of the labels on them: a page
            // shows the colour the skin gives, inside the style's frame.
            p->fillRect(opt->rect.adjusted(1, 1, -1, -1), opt->palette.button());
            return;
        }
        if (!g_wearer || (pe != PE_IndicatorCheckBox && pe != PE_IndicatorRadioButton))
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(QPen(IndicatorOutline(opt->palette), 1.2));
        p->setBrush(Qt::NoBrush);
        const QRectF r = QRectF(opt->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        if (pe == PE_IndicatorCheckBox)
            p->drawRect(r.adjusted(-1, -1, 0, 0));
        else
            p->drawEllipse(r.center(), r.width() / 2.0, r.height() / 2.0);
        p->restore();
    }
};

void WearThemeStyle()
{
    if (dynamic_cast<ThemeStyle *>(QApplication::style()))
        return;
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        return;
    QApplication::setStyle(new ThemeStyle(base));
}

QPalette BuiltInPalette()
{
    if (g_wearer && g_builtIn)
        return *g_builtIn;
    return QApplication::palette();
}

void Wear(const QPalette &palette, const SkinManager *wearer)
{
    if (!g_wearer)
        g_builtIn = QApplication::palette();
    WearThemeStyle();
    QApplication::setPalette(palette);
    g_wearer = wearer;
}

void TakeOff()
{
    if (g_builtIn)
        QApplication::setPalette(*g_builtIn);
    g_wearer = nullptr;
}

} // namespace

QColor RotateHue(const QColor &c, int degrees)
{
    const QColor hsv = c.toHsv();
    if (hsv.hsvHue() < 0 || degrees % 360 == 0)
        return c;
    const int hue = ((hsv.hsvHue() + degrees) % 360 + 360) % 360;
    return QColor::fromHsv(hue, hsv.hsvSaturation(), hsv.value(), hsv.alpha()).toRgb();
}

QPalette RotatePalette(const QPalette &p, int degrees)
{
    QPalette out = p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            if (role != QPalette::NoRole)
                out.setColor(g, role, RotateHue(p.color(g, role), degrees));
        }
    return out;
}

SkinColours ParseSkinText(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    SkinColours out;
    bool inColours = false;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = Trim(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string_view name = close == std::string_view::npos ? std::string_view{} : Trim(line.substr(1, close - 1));
            inColours = EqualsIgnoringCase(name, "colors") || EqualsIgnoringCase(name, "colours");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inColours || eq == std::string_view::npos)
            continue;
        const std::optional<QPalette::ColorRole> role = RoleNamed(Trim(line.substr(0, eq)));
        const QColor colour = ParseColour(Trim(line.substr(eq + 1)));
        if (role && colour.isValid())
            out[*role] = colour;
    }
    return out;
}

SkinColours ReadSkinFile(const std::string &path)
{
    // A skin is a few hundred bytes of text; a file beyond the size of the
    // largest text file the program reads is no skin.
    std::string bytes;
    if (!ReadRegularFile(path, bytes, kMaxTextFileSize))
        return {};
    return ParseSkinText(bytes);
}

SkinColours CompleteSkinColours(const SkinColours &given, const QPalette &builtIn)
{
    SkinColours out = given;
    // The tab pages and the tabs are drawn in Button, their labels in
    // WindowText: the window's roles and the button's stand for each other.
    constexpr std::array<std::pair<QPalette::ColorRole, QPalette::ColorRole>, 4> partners{{
        {QPalette::Button, QPalette::Window},
        {QPalette::ButtonText, QPalette::WindowText},
        {QPalette::Window, QPalette::Button},
        {QPalette::WindowText, QPalette::ButtonText},
    }};
    for (const auto &[role, from] : partners)
        if (!given.count(role) && given.count(from))
            out[role] = given.at(from);

    // A text or background the theme leaves out must still go with the
    // other colour of its pair: the built-in one where it does, else that
    // one moved toward black or white until it does.
    constexpr std::array<std::pair<QPalette::ColorRole, QPalette::ColorRole>, 6> pairs{{
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::WindowText, QPalette::Button},
        {QPalette::Text, QPalette::Base},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
    }};
    auto colour = [&](QPalette::ColorRole r) {
        const auto it = out.find(r);
        return it != out.end() ? it->second : builtIn.color(QPalette::Active, r);
    };
    for (const auto &[text, background] : pairs) {
        const bool hasText = out.count(text) != 0, hasBackground = out.count(background) != 0;
        if (hasText == hasBackground || Contrast(colour(text), colour(background)) >= kReadableContrast)
            continue;
        const QPalette::ColorRole missing = hasText ? background : text;
        out[missing] = ReadableAgainst(colour(missing), colour(hasText ? text : background));
    }

    if (!out.count(QPalette::AlternateBase) && out.count(QPalette::Base))
        out[QPalette::AlternateBase] = Mix(out.at(QPalette::Base), colour(QPalette::Text), 0.06);
    if (!out.count(QPalette::PlaceholderText) && (out.count(QPalette::Text) || out.count(QPalette::Base)))
        out[QPalette::PlaceholderText] = Mix(colour(QPalette::Text), colour(QPalette::Base), 0.5);
    return out;
}

QPalette SkinPalette(const SkinColours &fileColours, const QPalette &builtIn)
{
    const SkinColours colours = CompleteSkinColours(fileColours, builtIn);
    QPalette p = builtIn;
    auto given = [&colours](QPalette::ColorRole r) -> std::optional<QColor> {
        const auto it = colours.find(r);
        if (it == colours.end())
            return std::nullopt;
        return it->second;
    };
    auto setAll = [&p](QPalette::ColorRole r, const QColor &c) {
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(g, r, c);
    };

    if (const auto button = given(QPalette::Button)) {
        setAll(QPalette::Light, button->lighter(150));
        setAll(QPalette::Midlight, button->lighter(125));
        setAll(QPalette::Mid, button->darker(150));
        setAll(QPalette::Dark, button->darker(200));
        setAll(QPalette::Shadow, Qt::black);
    }
    for (const auto &[role, colour] : colours)
        setAll(role, colour);

    // Disabled texts lean toward their backgrounds, as the built-in look's do.
    constexpr std::array<std::pair<QPalette::ColorRole, QPalette::ColorRole>, 3> texts{{
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    }};
    for (const auto &[text, background] : texts)
        if (given(text))
            p.setColor(QPalette::Disabled, text, Mix(*given(text), p.color(QPalette::Active, background), 0.6));
    return p;
}

std::vector<std::string> SkinFileNames(const std::string &folder)
{
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    QDirIterator it(QString::fromStdString(folder),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir())
            continue;
        const QString file = info.fileName();
        if (!file.endsWith(QStringLiteral(".asz"), Qt::CaseInsensitive) || file.size() == 4)
            continue;
        names.push_back(file.chopped(4).toStdString());
    }
    return names;
}

std::string FindSkinFile(const std::string &folder, const std::string &name)
{
    // A skin name is a file name in the folder, never a path.
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos)
        return {};
    const QString wanted = QString::fromStdString(name) + QStringLiteral(".asz");
    const QString dir = QString::fromStdString(folder);
    const QFileInfo exact(dir + QLatin1Char('/') + wanted);
    if (exact.isFile())
        return exact.filePath().toStdString();
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile() && info.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return info.filePath().toStdString();
    }
    return {};
}

SkinManager::~SkinManager()
{
    if (g_wearer == this)
        TakeOff();
}

// The state is set before the application's palette changes: windows that
// follow a palette change ask this manager whether a skin is in force.
void SkinManager::SetActive(bool on)
{
    if (!on) {
        const QPalette builtIn = BuiltInPalette();
        GlobalColor = builtIn.color(QPalette::Active, QPalette::Window);
        GlobalFontColor = builtIn.color(QPalette::Active, QPalette::WindowText);
        Active = false;
        if (g_wearer == this)
            TakeOff();
        return;
    }
    const std::string path = FindSkinFile(SkinDirectory, SkinName);
    const SkinColours colours = path.empty() ? SkinColours{} : ReadSkinFile(path);
    palette_ = SkinPalette(colours, BuiltInPalette());
    GlobalColor = palette_.color(QPalette::Active, QPalette::Window);
    GlobalFontColor = palette_.color(QPalette::Active, QPalette::WindowText);
    Active = true;
    Wear(RotatePalette(palette_, HueOffset), this);
}

void SkinManager::SetHueOffset(int degrees)
{
    if (degrees == HueOffset)
        return;
    HueOffset = degrees;
    if (Active && g_wearer == this)
        Wear(RotatePalette(palette_, HueOffset), this);
}

} // namespace venmora::widgets
