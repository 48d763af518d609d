#include "ui/typical_values.h"

#include "app/Main.h"
#include "calc/air.h"
#include "calc/candidate_size.h"
#include "calc/duct_properties.h"
#include "calc/duct_sizes.h"
#include "calc/outlet_properties.h"
#include "calc/outlet_sizes.h"
#include "ui/tab_support.h"
#include "units/number_text.h"

#include <QFontMetricsF>

#include <array>
#include <utility>

namespace venmora::ui {

namespace {

using widgets::Edit;

// The widest text seen for one box, in the box's font. A sweep sees
// thousands of texts, so each is measured as the sum of its characters' own
// (fractional) advances, each looked up once: the texts are numbers, and
// the digits and separators of interface fonts are not kerned. A text with
// other characters is measured whole.
class Widest {
public:
    explicit Widest(const Edit *box) : box_(box), fm_(box->font()) { advances_.fill(-1); }
    void See(std::string_view text)
    {
        // Texts of one length in digits are equally wide, but a separator
        // is narrower than a digit: a text one character shorter than the
        // longest seen may still be wider, so it is measured too; a text
        // shorter still is passed over.
        if (text.size() + 1 < longest_)
            return;
        const qreal w = Width(text);
        if (w > width_) {
            width_ = w;
            text_.assign(text);
        }
        longest_ = std::max(longest_, text.size());
    }
    std::pair<const Edit *, QString> Result() const
    {
        return {box_, QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size()))};
    }
    bool Seen() const { return width_ > 0; }

private:
    qreal Width(std::string_view text)
    {
        qreal sum = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= advances_.size())
                return fm_.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            qreal &advance = advances_[byte];
            if (advance < 0)
                advance = fm_.horizontalAdvance(QChar(byte));
            sum += advance;
        }
        return sum;
    }

    const Edit *box_;
    QFontMetricsF fm_;
    std::array<qreal, 128> advances_;
    std::size_t longest_ = 0;
    qreal width_ = 0;
    std::string text_;
};

// A candidate's size text ("400x200", "250φ") as the pick puts it in the
// size boxes.
template <class Entry>
Entry EntryOfSize(std::string_view size, const std::string &roundMark, const std::string &flowText)
{
    Entry e;
    e.flowText = flowText;
    CandidateSize c = SplitCandidateSize(size, roundMark);
    e.widthText = std::move(c.width);
    e.heightText = std::move(c.height);
    e.heightVisible = c.rectangular;
    e.shapeCaption = c.rectangular ? std::string("x") : roundMark;
    return e;
}

std::string FlowText(double flow) { return FormatFloat("0.##", flow); }

void SweepDuctStyle(const TForm1 &f, int i, std::vector<Widest> &boxes)
{
    Widest &aspect = boxes[0], &velocity = boxes[1], &dynamic = boxes[2], &loss = boxes[3], &stdFlow = boxes[4],
           &eqDiam = boxes[5], &roundVelocity = boxes[6];
    // Each style with its own air; one whose air cannot be computed shows
    // no values until it is corrected.
    const AirProperties air = CalcAirProperties(f.DuctPressures[i], f.DuctTemperatures[i], f.DuctHumidities[i]);
    if (air.result != 1)
        return;
    CalcEnv env = Environment(f);
    env.density = air.density;
    env.viscosity = air.viscosity;
    const UnitTable units = Units(f);
    const DuctStyleValues style = DuctStyleAt(f, i);
    for (double flow : TypicalFlows()) {
        const std::string flowText = FlowText(flow);
        const DuctSizesResult r = CalcDuctSizes(flowText, style, env, units);
        if (r.status != CalcStatus::Ok)
            continue;
        for (const DuctCandidateRow &row : r.rows) {
            aspect.See(row.aspect);
            velocity.See(row.velocity);
            loss.See(row.loss);
            dynamic.See(row.dynamicPressure);
            const DuctStdFlowResult s =
                CalcDuctStdFlow(EntryOfSize<DuctSizeEntry>(row.size, env.roundMark, flowText), style, env, units);
            roundVelocity.See(s.roundVelocity);
            // A size seen at another flow gives the same texts again, which
            // costs less to see than to look up.
            stdFlow.See(s.stdFlow);
            eqDiam.See(s.equivalentDiameter);
        }
    }
}

void SweepOutletStyle(const TForm1 &f, int i, std::vector<Widest> &boxes)
{
    Widest &freeRatio = boxes[0], &surfVelocity = boxes[1], &need = boxes[2], &eff = boxes[3], &stdFlow = boxes[4];
    const CalcEnv env = Environment(f);
    const UnitTable units = Units(f);
    const OutletStyleValues style = OutletStyleAt(f, i);
    for (double flow : TypicalFlows()) {
        const std::string flowText = FlowText(flow);
        const OutletSizesResult r = CalcDiffuserSizes(flowText, style, env, units);
        if (r.status != CalcStatus::Ok)
            continue;
        freeRatio.See(r.freeRatio);
        need.See(r.necessaryArea);
        eff.See(r.effectiveArea);
        for (const OutletRow &row : r.rows) {
            surfVelocity.See(row.surfaceVelocity);
            const OutletStdFlowResult s = CalcDiffuserStdFlow(
                EntryOfSize<OutletSizeEntry>(row.size, env.roundMark, flowText), style, env, units);
            if (s.status != CalcStatus::Ok)
                continue;
            freeRatio.See(s.freeRatio);
            if (s.stdFlow)
                stdFlow.See(*s.stdFlow);
        }
    }
}

WidestValues Seen(const std::vector<Widest> &boxes)
{
    WidestValues out;
    for (const Widest &w : boxes)
        if (w.Seen())
            out.push_back(w.Result());
    return out;
}

std::vector<Widest> DuctBoxes(const TForm1 &f)
{
    std::vector<Widest> boxes;
    for (const Edit *e : {f.E_as, f.E_wv, f.E_ap, f.E_dp, f.E_aq, f.E_fai, f.M_wv})
        boxes.emplace_back(e);
    return boxes;
}

std::vector<Widest> OutletBoxes(const TForm1 &f)
{
    std::vector<Widest> boxes;
    for (const Edit *e : {f.hsk, f.hsv, f.hsj, f.hsy, f.haq})
        boxes.emplace_back(e);
    return boxes;
}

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

WidestValues WidestDuctValues(const TForm1 &f, int i)
{
    std::vector<Widest> boxes = DuctBoxes(f);
    SweepDuctStyle(f, i, boxes);
    return Seen(boxes);
}

WidestValues WidestOutletValues(const TForm1 &f, int i)
{
    std::vector<Widest> boxes = OutletBoxes(f);
    SweepOutletStyle(f, i, boxes);
    return Seen(boxes);
}

} // namespace venmora::ui
