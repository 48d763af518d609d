#include "platform/widgets/skin.h"

#include "platform/file_open.h"
#include "platform/text_file.h"
#include "platform/widgets/painted_face.h"
#include "platform/widgets/readable_colour.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

// The palette in force before the first skin, and the manager whose skin
// the application wears now.
std::optional<QPalette> g_builtIn;
const SkinManager *g_wearer = nullptr;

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

// The property that marks a widget whose texts keep their colour.
constexpr char kTextColourKept[] = "venmoraTextColourKept";

// How clearly a text of `role` stands out from the backgrounds the palette
// draws it on (the least of them), up to what a text needs: a theme whose
// own pair gives less keeps its choice.
double PaletteContrast(const QPalette &pal, QPalette::ColorRole role)
{
    const QColor text = pal.color(role);
    const auto least = [&](std::initializer_list<QPalette::ColorRole> backgrounds) {
        double c = kReadableContrast;
        for (QPalette::ColorRole b : backgrounds)
            c = std::min(c, Contrast(text, pal.color(b)));
        return c;
    };
    switch (role) {
    case QPalette::WindowText: return least({QPalette::Window, QPalette::Button});
    case QPalette::ButtonText: return least({QPalette::Button});
    case QPalette::Text: return least({QPalette::Base});
    case QPalette::HighlightedText: return least({QPalette::Highlight});
    case QPalette::ToolTipText: return least({QPalette::ToolTipBase});
    default: return kReadableContrast;
    }
}

// The style of the application once a skin has been worn: the style it had,
// with the outlines of check boxes and radio buttons drawn again in a colour
// that stands out from a skin's window (the style's own outline is the window
// colour a little darker, lost on a dark skin), the tab pages in the skin's
// button colour itself, the menus and drop-down lists in the pairs of
// colours the skin keeps readable, each text in a shade that reads on the
// face drawn beneath it, and focus frames without the tint they wash over
// the text. The built-in look is left as the style draws it.
class ThemeStyle : public QProxyStyle {
public:
    explicit ThemeStyle(QStyle *base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        if (g_wearer && pe == PE_FrameFocusRect) {
            // The style washes the inside of a focus frame with a clear tint
            // of the selection colour, over the text it frames (a list's
            // chosen row, a check box's caption), which takes from its
            // contrast: the frame keeps its outline alone.
            const QRect r = opt->rect;
            p->save();
            p->setClipRegion(QRegion(r.adjusted(-1, -1, 1, 1)) - QRegion(r.adjusted(2, 2, -2, -2)),
                             Qt::IntersectClip);
            QProxyStyle::drawPrimitive(pe, opt, p, w);
            p->restore();
            return;
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        if (g_wearer && pe == PE_FrameTabWidget) {
            // The style tints the pages paler than the skin's button colour,
            // which takes from the contrast of the labels on them: a page
            // shows the colour the skin gives, inside the style's frame.
            p->fillRect(opt->rect.adjusted(1, 1, -1, -1), opt->palette.button());
            return;
        }
        if (g_wearer && pe == PE_PanelMenu) {
            // A menu too: the style draws it a shade lighter than the box
            // colour its texts are drawn on.
            p->fillRect(opt->rect.adjusted(1, 1, -1, -1), opt->palette.base());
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

    // A text is drawn on the face the style has painted beneath it, which
    // for buttons, drop-down lists, tabs and group boxes is lighter or
    // darker than the palette colour the theme chose the text for: where
    // the text would not stand out from that face as clearly as from its
    // palette colours (4.5:1, or the theme's own pair where it gives less),
    // it takes the shade that does.
    void drawItemText(QPainter *p, const QRect &rect, int flags, const QPalette &pal, bool enabled,
                      const QString &text, QPalette::ColorRole textRole) const override
    {
        const auto *widget = dynamic_cast<const QWidget *>(p->device());
        const bool kept = widget && widget->property(kTextColourKept).toBool();
        if (g_wearer && enabled && !kept && !text.isEmpty() && textRole != QPalette::NoRole) {
            const QColor colour = pal.color(textRole);
            const QRect box = p->fontMetrics().boundingRect(rect, flags, text) & rect;
            if (const auto faces = PaintedFaces(*p, box)) {
                const QColor shown =
                    ReadableOnAll(colour, {faces->first, faces->second}, {}, PaletteContrast(pal, textRole));
                if (shown != colour) {
                    p->save();
                    p->setPen(shown);
                    QProxyStyle::drawItemText(p, rect, flags, pal, enabled, text, QPalette::NoRole);
                    p->restore();
                    return;
                }
            }
        }
        QProxyStyle::drawItemText(p, rect, flags, pal, enabled, text, textRole);
    }

    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
        if (!g_wearer || ce != CE_MenuItem || !item) {
            QProxyStyle::drawControl(ce, opt, p, w);
            return;
        }
        // The items of a drop-down list stand on the window colour: their
        // texts in the window's text colour. A menu's items stand on the box
        // colour in the box text colour, and so do their marks (the dot of
        // the chosen item, the arrow of a submenu), which the style draws in
        // the button's and the window's text colours.
        QStyleOptionMenuItem shown = *item;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (qobject_cast<const QComboBox *>(w)) {
                shown.palette.setColor(g, QPalette::Text, item->palette.color(g, QPalette::WindowText));
            } else {
                shown.palette.setColor(g, QPalette::WindowText, item->palette.color(g, QPalette::Text));
                shown.palette.setColor(g, QPalette::ButtonText, item->palette.color(g, QPalette::Text));
            }
        }
        QProxyStyle::drawControl(ce, &shown, p, w);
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

void KeepTextColour(QWidget *w) { w->setProperty(kTextColourKept, true); }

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

namespace {

using Role = QPalette::ColorRole;

// Each text on the backgrounds it is drawn on.
constexpr std::array<std::pair<Role, Role>, 6> kDrawnPairs{{
    {QPalette::WindowText, QPalette::Window},
    {QPalette::WindowText, QPalette::Button},
    {QPalette::ButtonText, QPalette::Button},
    {QPalette::Text, QPalette::Base},
    {QPalette::HighlightedText, QPalette::Highlight},
    {QPalette::ToolTipText, QPalette::ToolTipBase},
}};

bool DrawnTogether(Role a, Role b)
{
    return std::any_of(kDrawnPairs.begin(), kDrawnPairs.end(), [a, b](const std::pair<Role, Role> &p) {
        return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    });
}

// The roles `role` is drawn with, through any chain of pairs, itself included.
std::vector<Role> JoinedRoles(Role role)
{
    std::vector<Role> joined{role};
    for (std::size_t i = 0; i < joined.size(); ++i)
        for (const auto &[text, background] : kDrawnPairs)
            for (const auto &[from, to] : {std::pair{text, background}, std::pair{background, text}})
                if (from == joined[i] && std::find(joined.begin(), joined.end(), to) == joined.end())
                    joined.push_back(to);
    return joined;
}

// Gives the roles of `free` (one or two) the colours, among those they have
// and the greys, with which the pairs among `joined` read best together:
// for colours given on both sides of a role (a dark window and a light
// button under one text colour) only a narrow band of greys reads with all.
void ReadBestTogether(const std::vector<Role> &joined, const std::vector<Role> &free, SkinColours &out,
                      std::span<const int> turns)
{
    // Luminances at hue offset 0 and at each turn, worked out once.
    const auto luminances = [&turns](const QColor &c) {
        std::vector<double> l{Luminance(c)};
        for (int t : turns)
            l.push_back(Luminance(RotateHue(c, t)));
        return l;
    };
    std::map<Role, std::vector<double>> shown;
    for (Role r : joined)
        shown[r] = luminances(out.at(r));
    std::vector<std::vector<QColor>> candidates;
    std::vector<std::vector<std::vector<double>>> candidateLuminances;
    for (Role r : free) {
        std::vector<QColor> c{out.at(r)};
        for (int level = 0; level < 256; ++level)
            c.emplace_back(level, level, level);
        std::vector<std::vector<double>> l;
        for (const QColor &colour : c)
            l.push_back(luminances(colour));
        candidates.push_back(std::move(c));
        candidateLuminances.push_back(std::move(l));
    }
    // The pairs the choice can change: a pair given whole stays as it is.
    const auto isFree = [&free](Role r) { return std::find(free.begin(), free.end(), r) != free.end(); };
    std::vector<std::pair<Role, Role>> pairs;
    for (const auto &pair : kDrawnPairs)
        if (std::find(joined.begin(), joined.end(), pair.first) != joined.end() &&
            (isFree(pair.first) || isFree(pair.second)))
            pairs.push_back(pair);
    const auto worstShown = [&] {
        double worst = std::numeric_limits<double>::infinity();
        for (const auto &[text, background] : pairs)
            for (std::size_t t = 0; t < shown[text].size(); ++t) {
                const double a = shown[text][t], b = shown[background][t];
                worst = std::min(worst, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        return worst;
    };
    double best = worstShown();
    std::vector<std::size_t> pick(free.size(), 0), bestPick = pick;
    // Every combination (at most 257 x 257), the colours they have first, so
    // that a tie keeps them.
    while (true) {
        for (std::size_t i = 0; i < free.size(); ++i)
            shown[free[i]] = candidateLuminances[i][pick[i]];
        if (const double w = worstShown(); w > best) {
            best = w;
            bestPick = pick;
        }
        std::size_t i = 0;
        while (i < pick.size() && ++pick[i] == candidates[i].size())
            pick[i++] = 0;
        if (i == pick.size())
            break;
    }
    for (std::size_t i = 0; i < free.size(); ++i)
        out[free[i]] = candidates[i][bestPick[i]];
}

} // namespace

SkinColours CompleteSkinColours(const SkinColours &given, const QPalette &builtIn, std::span<const int> hueOffsets)
{
    SkinColours out = given;
    auto colour = [&](Role r) {
        const auto it = out.find(r);
        return it != out.end() ? it->second : builtIn.color(QPalette::Active, r);
    };
    // The colours given on the other side of the pairs of `role`.
    auto givenPartners = [&](Role role, const SkinColours &of) {
        std::vector<QColor> against;
        for (const auto &[text, background] : kDrawnPairs) {
            if (text == role && of.count(background))
                against.push_back(of.at(background));
            if (background == role && of.count(text))
                against.push_back(of.at(text));
        }
        return against;
    };

    // The tab pages and the tabs are drawn in Button, their labels in
    // WindowText: the window's roles and the button's stand for each other,
    // where the stand-in reads with the colours the theme gives beside it
    // (beside the one it stands in for too, a pair given whole is the
    // theme's own choice).
    constexpr std::array<std::pair<Role, Role>, 4> partners{{
        {QPalette::Button, QPalette::Window},
        {QPalette::ButtonText, QPalette::WindowText},
        {QPalette::Window, QPalette::Button},
        {QPalette::WindowText, QPalette::ButtonText},
    }};
    for (const auto &[role, from] : partners) {
        if (given.count(role) || !given.count(from))
            continue;
        std::vector<QColor> beside;
        for (const auto &[x, c] : given)
            if (DrawnTogether(role, x) && !DrawnTogether(from, x))
                beside.push_back(c);
        if (WorstContrast(given.at(from), beside, hueOffsets) >= kReadableContrast)
            out[role] = given.at(from);
    }
    // What the theme gives, or its stand-ins: these stay as they are.
    const SkinColours fixed = out;

    // A text or background the theme leaves out must still go with the
    // colours of its pairs the theme gives (or their stand-ins): the
    // built-in one where it does, else that one moved until it does.
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<Role>(r);
        if (fixed.count(role))
            continue;
        if (const std::vector<QColor> against = givenPartners(role, fixed); !against.empty())
            out[role] = ReadableOnAll(colour(role), against, hueOffsets);
    }
    // A pair left out whole whose built-in colours do not stand out from
    // each other (a selection's white on a light blue) has its background
    // moved, so that the texts keep the colours the look gives them.
    for (const auto &[text, background] : kDrawnPairs) {
        if (fixed.count(text) || fixed.count(background) || out.count(background))
            continue;
        std::vector<QColor> texts;
        for (const auto &[t, b] : kDrawnPairs)
            if (b == background)
                texts.push_back(colour(t));
        const QColor moved = ReadableOnAll(colour(background), texts, hueOffsets);
        if (moved != colour(background))
            out[background] = moved;
    }
    // Roles left out on both sides of a pair were each moved toward what the
    // theme gives on their other sides and may not read with each other (a
    // black window and black button texts: a light button, a light window
    // text, neither standing in for the other): such roles look for their
    // colours together.
    for (const auto &[text, background] : kDrawnPairs) {
        if (WorstContrast(colour(text), {colour(background)}, hueOffsets) >= kReadableContrast)
            continue;
        const std::vector<Role> joined = JoinedRoles(text);
        std::vector<Role> free;
        for (Role r : joined)
            if (!fixed.count(r))
                free.push_back(r);
        // With more roles left out the theme gives one colour of the group
        // at most, and the moves above leave none unreadable.
        if (free.empty() || free.size() > 2)
            continue;
        SkinColours together;
        for (Role r : joined)
            together[r] = colour(r);
        ReadBestTogether(joined, free, together, hueOffsets);
        for (Role r : free)
            if (together.at(r) != colour(r))
                out[r] = together.at(r);
    }

    // The other rows of a list lean a little toward the text, no further than
    // the text stays readable on them.
    if (!out.count(QPalette::AlternateBase) && out.count(QPalette::Base)) {
        const QColor text = colour(QPalette::Text);
        QColor alternate = out.at(QPalette::Base);
        for (double t = 0.06; t > 0.005; t -= 0.01) {
            const QColor m = Mix(out.at(QPalette::Base), text, t);
            if (WorstContrast(text, {m}, hueOffsets) >= kReadableContrast) {
                alternate = m;
                break;
            }
        }
        out[QPalette::AlternateBase] = alternate;
    }
    if (!out.count(QPalette::PlaceholderText) && (out.count(QPalette::Text) || out.count(QPalette::Base)))
        out[QPalette::PlaceholderText] = Mix(colour(QPalette::Text), colour(QPalette::Base), 0.5);
    return out;
}

QPalette SkinPalette(const SkinColours &fileColours, const QPalette &builtIn, std::span<const int> hueOffsets)
{
    const SkinColours colours = CompleteSkinColours(fileColours, builtIn, hueOffsets);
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
    palette_ = SkinPalette(colours, BuiltInPalette(), ShownAtHueOffsets);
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
