// The widest value a style gives each box of the properties panels over the
// typical flows is as wide as the widest text the tabs write there when
// each candidate of those flows is picked, in a font whose digits are all
// as wide and in one whose digits differ.
#include "calc/calc_fixture.h"
#include "random_styles.h"
#include "startup_fixture.h"

#include "calc/air.h"
#include "calc/duct_properties.h"
#include "calc/duct_sizes.h"
#include "calc/outlet_properties.h"
#include "calc/outlet_sizes.h"
#include "platform/widgets/controls.h"
#include "ui/tab_support.h"
#include "ui/typical_values.h"
#include "units/number_text.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <map>
#include <numeric>
#include <set>
#include <vector>

using namespace startup_test;
using venmora::widgets::Edit;

namespace {

using Texts = std::map<const Edit *, std::set<std::string>>;
using venmora::test::PickOf;

// Every text the duct tab writes in its boxes for style `i`: the list of
// each typical flow, each row picked in turn.
Texts DuctTexts(const TForm1 &f, int i)
{
    Texts t;
    const venmora::AirProperties air =
        venmora::CalcAirProperties(f.DuctPressures[i], f.DuctTemperatures[i], f.DuctHumidities[i]);
    if (air.result != 1)
        return t;
    venmora::CalcEnv env = venmora::ui::Environment(f);
    env.density = air.density;
    env.viscosity = air.viscosity;
    const venmora::UnitTable units = venmora::ui::Units(f);
    const venmora::DuctStyleValues style = venmora::ui::DuctStyleAt(f, i);
    for (const double flow : venmora::ui::TypicalFlows()) {
        const std::string flowText = venmora::FormatFloat("0.##", flow);
        const venmora::DuctSizesResult r = venmora::CalcDuctSizes(flowText, style, env, units);
        for (const venmora::DuctCandidateRow &row : r.rows) {
            t[f.E_as].insert(venmora::LocalizeDecimal(std::string(row.aspect), env.localeSep));
            t[f.E_wv].emplace(row.velocity);
            t[f.E_dp].emplace(row.loss);
            t[f.E_ap].emplace(row.dynamicPressure);
            const venmora::DuctStdFlowResult s = venmora::CalcDuctStdFlow(
                PickOf<venmora::DuctSizeEntry>(row.size, flowText, env.roundMark), style, env, units);
            for (const auto &[box, text] : {std::pair{f.E_aq, &s.stdFlow}, std::pair{f.E_fai, &s.equivalentDiameter},
                                             std::pair{f.M_wv, &s.roundVelocity}})
                if (!text->empty())
                    t[box].insert(*text);
            if (s.aspect)
                t[f.E_as].insert(*s.aspect);
        }
    }
    return t;
}

// Every text the outlet tab writes in its boxes for style `i`.
Texts OutletTexts(const TForm1 &f, int i)
{
    Texts t;
    const venmora::CalcEnv env = venmora::ui::Environment(f);
    const venmora::UnitTable units = venmora::ui::Units(f);
    const venmora::OutletStyleValues style = venmora::ui::OutletStyleAt(f, i);
    for (const double flow : venmora::ui::TypicalFlows()) {
        const std::string flowText = venmora::FormatFloat("0.##", flow);
        const venmora::OutletSizesResult r = venmora::CalcDiffuserSizes(flowText, style, env, units);
        if (r.status != venmora::CalcStatus::Ok)
            continue;
        t[f.hsk].insert(r.freeRatio);
        t[f.hsj].insert(r.necessaryArea);
        t[f.hsy].insert(r.effectiveArea);
        for (const venmora::OutletRow &row : r.rows) {
            t[f.hsv].insert(row.surfaceVelocity);
            const venmora::OutletStdFlowResult s = venmora::CalcDiffuserStdFlow(
                PickOf<venmora::OutletSizeEntry>(row.size, flowText, env.roundMark), style, env, units);
            if (s.status != venmora::CalcStatus::Ok)
                continue;
            t[f.hsk].insert(s.freeRatio);
            if (s.stdFlow)
                t[f.haq].insert(*s.stdFlow);
        }
    }
    return t;
}

qreal WidthIn(const Edit &box, const std::string &text)
{
    return QFontMetricsF(box.font()).horizontalAdvance(QString::fromStdString(text));
}

// Each box of `widest` holds one of the texts the tab writes there, and
// none of those is wider.
void ExpectWidest(const venmora::ui::WidestValues &widest, const Texts &written)
{
    EXPECT_EQ(widest.size(), written.size());
    for (const auto &[box, text] : widest) {
        SCOPED_TRACE(box->objectName().toStdString());
        const auto texts = written.find(box);
        ASSERT_NE(texts, written.end());
        const std::string found = text.toStdString();
        EXPECT_TRUE(texts->second.count(found)) << found;
        std::string wider = found;
        for (const std::string &t : texts->second)
            if (WidthIn(*box, t) > WidthIn(*box, wider))
                wider = t;
        EXPECT_EQ(WidthIn(*box, found), WidthIn(*box, wider)) << found << " against " << wider;
    }
}

class TypicalValuesTest : public StartupTest {
protected:
    static std::string RandomStyles(int count)
    {
        const random_styles::Lists l = random_styles::Draw(count);
        return Section("Venmora_Duct.cfg", l.duct) + Section("Venmora_Defu.cfg", l.outlet);
    }

    // Every style, the styles swept side by side as the first start sweeps
    // them and each alone.
    void ExpectEveryStyleWidest(const TForm1 &f)
    {
        ExpectKindWidest("duct", f, f.DuctStyleCB->Count(), venmora::ui::WidestDuctValuesOf,
                         venmora::ui::WidestDuctValues, DuctTexts);
        ExpectKindWidest("outlet", f, f.KiguStyleCB->Count(), venmora::ui::WidestOutletValuesOf,
                         venmora::ui::WidestOutletValues, OutletTexts);
    }

    template <class Batch, class Single, class Written>
    static void ExpectKindWidest(const std::string &kind, const TForm1 &f, int count, Batch batch, Single single,
                                 Written written)
    {
        std::vector<int> styles(static_cast<std::size_t>(count));
        std::iota(styles.begin(), styles.end(), 0);
        const std::vector<venmora::ui::WidestValues> widest = batch(f, styles);
        ASSERT_EQ(widest.size(), styles.size());
        for (const int i : styles) {
            SCOPED_TRACE(kind + " style " + std::to_string(i));
            ExpectWidest(widest[static_cast<std::size_t>(i)], written(f, i));
            EXPECT_EQ(widest[static_cast<std::size_t>(i)], single(f, i));
        }
    }
};

TEST_F(TypicalValuesTest, EachBoxGetsTheWidestTextOfEveryPickInTheBoxesFont)
{
    WriteSettings(RandomStyles(16));
    TForm1 &f = Start();
    ASSERT_EQ(f.DuctStyleCB->Count(), 16);
    ExpectEveryStyleWidest(f);
}

TEST_F(TypicalValuesTest, EachBoxGetsTheWidestTextAlsoWhereTheDigitsDifferInWidth)
{
    WriteSettings(RandomStyles(16));
    TForm1 &f = Start();
    // A serif face whose figures are proportional: "1" narrower than "0".
    QFont proportional(QStringLiteral("Noto Serif CJK JP"));
    proportional.setBold(true);
    proportional.setPointSizeF(f.E_wv->font().pointSizeF());
    ASSERT_TRUE(QFontDatabase::hasFamily(proportional.family()));
    const QFontMetricsF fm(proportional);
    ASSERT_NE(fm.horizontalAdvance(QChar('1')), fm.horizontalAdvance(QChar('0')));
    for (Edit *box : {f.E_as, f.E_wv, f.E_ap, f.E_dp, f.E_aq, f.E_fai, f.M_wv, f.hsk, f.hsv, f.hsj, f.hsy, f.haq})
        box->setFont(proportional);
    ExpectEveryStyleWidest(f);
}

} // namespace
