#include "ui/typical_values.h"

#include "app/Main.h"
#include "calc/air.h"
#include "calc/pick_values.h"
#include "platform/side_by_side.h"
#include "ui/tab_support.h"
#include "units/number_text.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace venmora::ui {

namespace {

using widgets::Edit;

// How a routine writes a number in a box.
enum class Written {
    Result3,      // FormatResult with 3 digits
    Result2,      // FormatResult with 2 digits
    Whole,        // the pattern "0"
    TwoDecimals,  // the pattern "0.00", with the user's separator
};
constexpr std::size_t kWrittenKinds = 4;

// What a sweep gives one box, gathered without the box's font so that
// styles can be swept side by side; the texts are measured afterwards in
// the thread that owns the fonts (Widest).
//
// Most texts come as numbers. Where every digit of the font is as wide as
// the others (the usual tabular figures), a number's text is as wide as the
// characters beside its digits make it, and those follow from its size:
// written with fixed decimals a larger number never has fewer characters,
// and written with significant figures the text grows both ways from the
// numbers that need no separator ("123", "12.3", "0.123" / "1230" with
// three figures). So of the positive numbers
// written in the plain decimal form the smallest and the largest of each
// kind give the widest texts, and only they are written and measured at
// the end; in a font whose digits differ, and for numbers in another form
// (0, negative, not finite, an exponent), each is written and kept.
class Sightings {
public:
    Sightings(std::string sep, bool tabular) : sep_(std::move(sep)), tabular_(tabular) {}
    void See(std::string_view text)
    {
        // Texts of one length in digits are equally wide, but a separator
        // is narrower than a digit: a text one character shorter than the
        // longest seen may still be wider, so it is kept too; a text
        // shorter still is passed over.
        if (text.size() + 1 < longest_)
            return;
        texts_.emplace_back(text);
        longest_ = std::max(longest_, text.size());
    }
    void See(double value, Written how)
    {
        Range &r = ranges_[static_cast<std::size_t>(how)];
        if (tabular_ && Plain(value, how)) {
            r.low = std::min(r.low, value);
            r.high = std::max(r.high, value);
            return;
        }
        See(Write(value, how));
    }
    // The texts to measure, in the order seen, then the ends of each kind
    // of plain number.
    std::vector<std::string> Texts()
    {
        for (std::size_t k = 0; k < kWrittenKinds; ++k) {
            const Range &r = ranges_[k];
            if (r.low > r.high)
                continue;
            texts_.push_back(Write(r.low, static_cast<Written>(k)));
            texts_.push_back(Write(r.high, static_cast<Written>(k)));
        }
        ranges_ = {};
        return std::move(texts_);
    }

private:
    struct Range {
        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
    };

    // Positive numbers the routines write in the plain decimal form, away
    // from the ends of that form where rounding could carry a number into
    // the exponent form.
    static bool Plain(double value, Written how)
    {
        if (how == Written::Result3 || how == Written::Result2)
            return value >= 1.001e-5 && value < 9e14;
        return value >= 0 && value < 1e15;
    }

    const std::string &Write(double value, Written how)
    {
        scratch_.clear();
        switch (how) {
        case Written::Result3:
            AppendFormatResult(scratch_, value, 3, sep_);
            break;
        case Written::Result2:
            AppendFormatResult(scratch_, value, 2, sep_);
            break;
        case Written::Whole:
            AppendFormatFloat(scratch_, "0", value);
            break;
        case Written::TwoDecimals:
            AppendFormatFloat(scratch_, "0.00", value);
            scratch_ = LocalizeDecimal(std::move(scratch_), sep_);
            break;
        }
        return scratch_;
    }

    std::string sep_;
    bool tabular_;
    std::array<Range, kWrittenKinds> ranges_{};
    std::vector<std::string> texts_;
    std::size_t longest_ = 0;
    std::string scratch_;
};

// The widest of the texts a box was given, in the box's font. A sweep gives
// thousands of texts, so each is measured as the sum of its characters' own
// (fractional) advances, each looked up once: the texts are numbers, and
// the digits and separators of interface fonts are not kerned. A text with
// other characters is measured whole.
class Widest {
public:
    explicit Widest(const Edit *box) : box_(box), fm_(box->font()) { advances_.fill(-1); }
    bool Tabular()
    {
        const qreal zero = Advance('0');
        for (char d = '1'; d <= '9'; ++d)
            if (Advance(d) != zero)
                return false;
        return true;
    }
    // The widest text, unless the box was given none.
    std::optional<std::pair<const Edit *, QString>> Of(const std::vector<std::string> &texts)
    {
        qreal width = 0;
        const std::string *widest = nullptr;
        for (const std::string &text : texts) {
            const qreal w = Width(text);
            if (w > width) {
                width = w;
                widest = &text;
            }
        }
        if (!widest)
            return std::nullopt;
        return std::pair{box_, QString::fromUtf8(widest->data(), static_cast<qsizetype>(widest->size()))};
    }

private:
    qreal Advance(char c)
    {
        qreal &advance = advances_[static_cast<unsigned char>(c)];
        if (advance < 0)
            advance = fm_.horizontalAdvance(QChar(static_cast<unsigned char>(c)));
        return advance;
    }

    qreal Width(std::string_view text)
    {
        qreal sum = 0;
        for (const char c : text) {
            if (static_cast<unsigned char>(c) >= advances_.size())
                return fm_.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            sum += Advance(c);
        }
        return sum;
    }

    const Edit *box_;
    QFontMetricsF fm_;
    std::array<qreal, 128> advances_;
};

std::string FlowText(double flow) { return FormatFloat("0.##", flow); }

// What the sweep of one style reads of the window, taken before the
// sweeps run: the environment is unset for a duct style whose air cannot
// be computed, which shows no values until it is corrected.
template <class Style>
struct SweepInput {
    Style style;
    std::optional<CalcEnv> env;
};

void SweepDuctStyle(const SweepInput<DuctStyleValues> &in, const UnitTable &units, std::vector<Sightings> &boxes)
{
    Sightings &aspect = boxes[0], &velocity = boxes[1], &dynamic = boxes[2], &loss = boxes[3], &stdFlow = boxes[4],
              &eqDiam = boxes[5], &roundVelocity = boxes[6];
    if (!in.env)
        return;
    for (double flow : TypicalFlows()) {
        const DuctPicks picks = DuctPicksAt(FlowText(flow), in.style, *in.env, units);
        if (picks.status != CalcStatus::Ok)
            continue;
        for (const DuctPick &pick : picks.rows) {
            // The row's texts, then the standard flow's, the aspect
            // written over the row's.
            aspect.See(pick.row.aspect, Written::TwoDecimals);
            velocity.See(pick.row.velocity, Written::Result3);
            loss.See(pick.row.loss, Written::Result3);
            dynamic.See(pick.row.dynamicPressure, Written::Result3);
            if (!pick.stdFlow)
                continue;
            aspect.See(pick.stdFlow->aspect, Written::TwoDecimals);
            if (pick.stdFlow->stdFlow)
                stdFlow.See(*pick.stdFlow->stdFlow, Written::Result3);
            if (pick.stdFlow->equivalentDiameter)
                eqDiam.See(*pick.stdFlow->equivalentDiameter, Written::Result3);
            if (pick.stdFlow->roundVelocity)
                roundVelocity.See(*pick.stdFlow->roundVelocity, Written::Result3);
        }
    }
}

void SweepOutletStyle(const SweepInput<OutletStyleValues> &in, const UnitTable &units, std::vector<Sightings> &boxes)
{
    Sightings &freeRatio = boxes[0], &surfVelocity = boxes[1], &need = boxes[2], &eff = boxes[3], &stdFlow = boxes[4];
    for (double flow : TypicalFlows()) {
        const OutletPicks picks = OutletPicksAt(FlowText(flow), in.style, *in.env, units);
        if (picks.status != CalcStatus::Ok)
            continue;
        freeRatio.See(picks.sizes.freeRatio, Written::Result2);
        need.See(picks.sizes.necessaryArea, Written::Result3);
        eff.See(picks.sizes.effectiveArea, Written::Result3);
        for (const OutletPick &pick : picks.rows) {
            surfVelocity.See(pick.row.surfaceVelocity, Written::Result3);
            if (!pick.stdFlow)
                continue;
            freeRatio.See(pick.stdFlow->freeRatio, Written::Whole);
            if (pick.stdFlow->stdFlow)
                stdFlow.See(*pick.stdFlow->stdFlow, Written::Result3);
        }
    }
}

SweepInput<DuctStyleValues> DuctInput(const TForm1 &f, int i)
{
    const auto at = static_cast<std::size_t>(i);
    SweepInput<DuctStyleValues> in{DuctStyleAt(f, i), std::nullopt};
    // Each style with its own air.
    const AirProperties air = CalcAirProperties(f.DuctPressures[at], f.DuctTemperatures[at], f.DuctHumidities[at]);
    if (air.result == 1) {
        in.env = Environment(f);
        in.env->density = air.density;
        in.env->viscosity = air.viscosity;
    }
    return in;
}

SweepInput<OutletStyleValues> OutletInput(const TForm1 &f, int i) { return {OutletStyleAt(f, i), Environment(f)}; }

// The widest values of each of `styles`, the styles swept side by side and
// their texts measured here.
template <class Input, class Sweep>
std::vector<WidestValues> WidestValuesOf(const TForm1 &f, const std::vector<const Edit *> &boxes,
                                         const std::vector<int> &styles, Input input, Sweep sweep)
{
    std::vector<Widest> measures;
    std::vector<bool> tabular;
    for (const Edit *box : boxes) {
        measures.emplace_back(box);
        tabular.push_back(measures.back().Tabular());
    }
    const std::string sep = ResultSeparator(f);
    const UnitTable units = Units(f);
    std::vector<decltype(input(f, 0))> inputs;
    std::vector<std::vector<Sightings>> seen(styles.size());
    for (const int style : styles) {
        inputs.push_back(input(f, style));
        for (std::size_t b = 0; b < boxes.size(); ++b)
            seen[inputs.size() - 1].emplace_back(sep, tabular[b]);
    }
    platform::SideBySide(styles.size(), [&](std::size_t k) { sweep(inputs[k], units, seen[k]); });
    std::vector<WidestValues> out(styles.size());
    for (std::size_t k = 0; k < styles.size(); ++k)
        for (std::size_t b = 0; b < boxes.size(); ++b)
            if (auto widest = measures[b].Of(seen[k][b].Texts()))
                out[k].push_back(std::move(*widest));
    return out;
}

std::vector<const Edit *> DuctBoxes(const TForm1 &f)
{
    return {f.E_as, f.E_wv, f.E_ap, f.E_dp, f.E_aq, f.E_fai, f.M_wv};
}

std::vector<const Edit *> OutletBoxes(const TForm1 &f) { return {f.hsk, f.hsv, f.hsj, f.hsy, f.haq}; }

} // namespace

std::vector<double> TypicalFlows()
{
    std::vector<double> flows;
    for (double decade = 100; decade < 100000; decade *= 10)
        for (double step : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0})
            flows.push_back(decade * step);
    flows.push_back(100000);
    return flows;
}

std::vector<WidestValues> WidestDuctValuesOf(const TForm1 &f, const std::vector<int> &styles)
{
    return WidestValuesOf(f, DuctBoxes(f), styles, DuctInput, SweepDuctStyle);
}

std::vector<WidestValues> WidestOutletValuesOf(const TForm1 &f, const std::vector<int> &styles)
{
    return WidestValuesOf(f, OutletBoxes(f), styles, OutletInput, SweepOutletStyle);
}

WidestValues WidestDuctValues(const TForm1 &f, int i) { return std::move(WidestDuctValuesOf(f, {i})[0]); }

WidestValues WidestOutletValues(const TForm1 &f, int i) { return std::move(WidestOutletValuesOf(f, {i})[0]); }

} // namespace venmora::ui
