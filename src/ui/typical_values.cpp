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

#include <QFontMetrics>

#include <set>
#include <utility>

namespace venmora::ui {

namespace {

using widgets::Edit;

// The widest text seen for one box, in the box's font.
class Widest {
public:
    explicit Widest(const Edit *box) : box_(box), fm_(box->font()) {}
    void See(std::string_view text)
    {
        // Texts of one length in digits are equally wide, but a separator
        // is narrower than a digit: a text one character shorter than the
        // longest seen may still be wider, so it is measured too; a text
        // shorter still is passed over.
        if (text.size() + 1 < longest_)
            return;
        const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        const int w = fm_.horizontalAdvance(q);
        if (w > width_) {
            width_ = w;
            text_ = q;
        }
        longest_ = std::max(longest_, text.size());
    }
    std::pair<const Edit *, QString> Result() const { return {box_, text_}; }
    bool Seen() const { return width_ > 0; }

private:
    const Edit *box_;
    QFontMetrics fm_;
    std::size_t longest_ = 0;
    int width_ = 0;
    QString text_;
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
    std::set<std::string> sizesSeen;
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
            // The standard flow and the equivalent diameter are the size's own.
            if (!sizesSeen.insert(std::string(row.size)).second)
                continue;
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
    std::set<std::string> sizesSeen;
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
            if (!sizesSeen.insert(row.size).second)
                continue;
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
