/*
 * Checks the outlet calculations from the entered texts to the written results: the list of
 * candidate sizes for a flow, the standard flow of one size, and the surface velocity of a flow
 * through one size. Each case starts from the example style and standard air, changes what it is
 * about and compares texts, so rounding and decimal marks are tested along with the numbers.
 * Statuses separate input that is passed over quietly from input that is reported with its text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/outlet_properties.h"
#include "calc/outlet_sizes.h"
#include "calc_fixture.h"

namespace venmora {
namespace {

using test::ExampleOutletStyle;
using test::StandardAir;
using test::Units;
using Texts = std::vector<std::string>;

Texts SizesOf(const OutletSizesResult& r) {
    Texts out;
    for (const OutletRow& row : r.rows) out.push_back(row.size);
    return out;
}

// Takes fewer than n rows when the list is shorter, so a short list shows up as a failed
// comparison and not as a read past the end.
Texts Head(const Texts& t, std::size_t n) { return Texts(t.begin(), t.begin() + std::min(n, t.size())); }

struct ListCase {
    const char* name;
    std::string flow;
    // Changes a fresh copy of the example style before the calculation; Keep leaves it as it is.
    std::function<void(OutletStyleValues&)> adjust;
    std::size_t count;
    Texts head;      // the first rows
    std::string last;
};

void Keep(OutletStyleValues&) {}

TEST(OutletSizesTest, CandidateLists) {
    // The aspect limit is tested against the sides as listed. With limit 2, 600x350 has 1.71 and
    // the list goes on, while 650x300 has 2.17 and is kept as the last row. With limit 10 the end
    // is 1500x150, exactly 10.
    const ListCase cases[] = {
        {"1000 m³/h, limit 10", "1000", Keep, 23,
         {"500φ", "450x450", "500x400", "550x350", "600x350", "650x300", "700x300", "750x250"}, "1500x150"},
        {"limit 2: the row above it ends the list", "1000", [](OutletStyleValues& s) { s.maxAspect = 2; }, 6,
         {"500φ", "450x450", "500x400", "550x350", "600x350", "650x300"}, "650x300"},
        {"limit 1", "1000", [](OutletStyleValues& s) { s.maxAspect = 1; }, 2, {"500φ", "450x450"}, "450x450"},
        {"5000 m³/h, limit 1: the first rectangle ignores it", "5000",
         [](OutletStyleValues& s) { s.maxAspect = 1; }, 3, {"1100φ", "1000x1000", "1000x950"}, "1000x950"},
        {"100 m³/h: a one-step height ends it", "100", Keep, 7,
         {"200φ", "150x150", "200x100", "250x100", "300x100", "350x100", "400x50"}, "400x50"},
        {"30 m³/h", "30", Keep, 3, {"100φ", "100x100", "150x50"}, "150x50"},
        {"10000 m³/h: 100 mm steps", "10000", Keep, 35, {"1600φ", "1400x1400", "1500x1300", "1600x1200"},
         "4700x400"},
        {"inch, 1000 m³/h", "1000", [](OutletStyleValues& s) { s.lengthUnit = 1; }, 25,
         {"20φ", "18x18", "18x16", "20x16", "22x14"}, "62x6"},
        {"a side a hair above the grid stays on it", "1093.6458", Keep, 23, {"550φ", "450x450", "500x450"},
         "1500x150"},
        {"flow 0: one-step sizes", "0", Keep, 2, {"50φ", "50x50"}, "50x50"},
    };
    for (const ListCase& c : cases) {
        OutletStyleValues style = ExampleOutletStyle();
        c.adjust(style);
        const OutletSizesResult r = CalcDiffuserSizes(c.flow, style, StandardAir(), Units());
        ASSERT_EQ(r.status, CalcStatus::Ok) << c.name;
        const Texts sizes = SizesOf(r);
        EXPECT_EQ(sizes.size(), c.count) << c.name;
        EXPECT_EQ(Head(sizes, c.head.size()), c.head) << c.name;
        // back() on an empty vector is undefined, so an empty list has to end the test here.
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back(), c.last) << c.name;
    }
}

TEST(OutletSizesTest, AreasAndSurfaceVelocities) {
    // 1000 m³/h is 0.2778 m³/s. The effective area of 0.139 m² amounts to 2 m/s, and dividing it
    // by the free ratio 0.75 gives the necessary 0.185 m². A 500x400 face has 0.2 m², so its
    // velocity is 0.2778 / 0.2 / 0.75 = 1.85 m/s.
    OutletSizesResult r = CalcDiffuserSizes("1000", ExampleOutletStyle(), StandardAir(), Units());
    EXPECT_EQ(r.effectiveArea, "0.139");
    EXPECT_EQ(r.necessaryArea, "0.185");
    EXPECT_EQ(r.freeRatio, "75");
    ASSERT_GE(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0].surfaceVelocity, "1.89");
    EXPECT_EQ(r.rows[1].surfaceVelocity, "1.83");
    EXPECT_EQ(r.rows[2].surfaceVelocity, "1.85");

    // The necessary area is about 0.20253 m², a square of 450.03 mm. Rounding that up to the next
    // step would give 500, but the row stays 450x450 and its velocity still reads 2.00.
    r = CalcDiffuserSizes("1093.6458", ExampleOutletStyle(), StandardAir(), Units());
    ASSERT_GE(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1].surfaceVelocity, "2.00");

    r = CalcDiffuserSizes("0", ExampleOutletStyle(), StandardAir(), Units());
    EXPECT_EQ(r.effectiveArea, "0.00");
    EXPECT_EQ(r.necessaryArea, "0.00");
    // A zero flow is valid input: it gives zero areas and still one round and one square size.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].surfaceVelocity, "0.00");

    // Area in in², velocity in ft/m, 8.4 % free area with two figures, comma.
    OutletStyleValues style = ExampleOutletStyle();
    style.areaUnit = 1;
    style.velocityUnit = 2;
    style.freeRatio = 0.084;
    CalcEnv comma = StandardAir();
    comma.localeSep = ",";
    // The comma is the decimal mark both ways: "1000,0" is read as 1000 and the ratio is written
    // as "8,4".
    r = CalcDiffuserSizes("1000,0", style, comma, Units());
    EXPECT_EQ(r.effectiveArea, "215");   // 0.1389 m² x 1550.0031
    EXPECT_EQ(r.necessaryArea, "2560");  // 1.6534 m²
    EXPECT_EQ(r.freeRatio, "8,4");
}

TEST(OutletSizesTest, UnreadableFlows) {
    // Empty and blank texts, signs, exponents and letters all end without a message, and no row or
    // area is filled in.
    for (const char* text : {"", "   ", "-5", "1e3", "abc", "+3"}) {
        const OutletSizesResult r = CalcDiffuserSizes(text, ExampleOutletStyle(), StandardAir(), Units());
        EXPECT_EQ(r.status, CalcStatus::Silent) << text;
        EXPECT_TRUE(r.rows.empty());
        EXPECT_TRUE(r.effectiveArea.empty());
    }
    OutletStyleValues damaged = ExampleOutletStyle();
    damaged.areaUnit = 3;  // one past its group: never indexes the table
    EXPECT_EQ(CalcDiffuserSizes("1000", damaged, StandardAir(), Units()).status, CalcStatus::Silent);

    // Digits and points alone get further than the texts above: the conversion fails, and the
    // offending text is handed back for the message.
    const OutletSizesResult r = CalcDiffuserSizes("1..2", ExampleOutletStyle(), StandardAir(), Units());
    EXPECT_EQ(r.status, CalcStatus::ConversionError);
    EXPECT_EQ(r.badText, "1..2");
    EXPECT_TRUE(r.rows.empty());
}

// The rectangle run had no end of its own but the aspect limit and the
// height: an absurd flow and limit would build millions of rows.
TEST(OutletSizesTest, RowsAreCapped) {
    OutletStyleValues style = ExampleOutletStyle();
    style.maxAspect = 1e9;
    const OutletCandidates k = ComputeOutletCandidates(1e9, style, StandardAir(), Units());
    // Equality shows that the run really reached the cap; an upper bound would also pass for a
    // list that ended early.
    EXPECT_EQ(k.rows.size(), kMaxOutletRows);
}

struct StdFlowCase {
    const char* name;
    OutletSizeEntry entry;
    int lengthUnit;
    CalcStatus status;
    // No value means that the calculation supplies no new text. It occurs with Ok as well as with
    // Silent, so the status has to be checked separately.
    std::optional<std::string> stdFlow;
};

TEST(OutletStdFlowTest, StandardFlows) {
    // The first text, the flow, is empty throughout because a standard flow follows from the size
    // alone. For 500x400: 0.2 m² x 0.75 x 2 m/s x 3600 = 1080. A rectangle whose height is empty
    // or 0 is calculated as a round of its width: 0.19635 m² gives 1060.
    const StdFlowCase cases[] = {
        {"rectangle 500x400", {"", "500", "400", true, "x"}, 0, CalcStatus::Ok, "1080"},
        {"round 500", {"", "500", "", false, "φ"}, 0, CalcStatus::Ok, "1060"},
        {"rectangle without height", {"", "500", "", true, "x"}, 0, CalcStatus::Ok, "1060"},
        {"rectangle height 0", {"", "500", "0", true, "x"}, 0, CalcStatus::Ok, "1060"},
        {"inch round 20", {"", "20", "", false, "φ"}, 1, CalcStatus::Ok, "1090"},
        {"width 0 keeps the old text", {"", "0", "", false, "φ"}, 0, CalcStatus::Ok, std::nullopt},
        {"no width", {"", "", "", false, "φ"}, 0, CalcStatus::Silent, std::nullopt},
        {"width 1..2", {"", "1..2", "", false, "φ"}, 0, CalcStatus::Silent, std::nullopt},
        {"height 1..2", {"", "500", "1..2", true, "x"}, 0, CalcStatus::Silent, std::nullopt},
    };
    for (const StdFlowCase& c : cases) {
        OutletStyleValues style = ExampleOutletStyle();
        style.lengthUnit = c.lengthUnit;
        const OutletStdFlowResult r = CalcDiffuserStdFlow(c.entry, style, StandardAir(), Units());
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.stdFlow, c.stdFlow) << c.name;
        // The free ratio is written for width 0 too, since that case is Ok although it has no
        // flow.
        EXPECT_EQ(r.freeRatio, c.status == CalcStatus::Ok ? "75" : "") << c.name;
    }
}

struct PropertiesCase {
    const char* name;
    OutletSizeEntry entry;
    CalcStatus status;
    // Shows how far the calculation got: a failure in the flow leaves it unset, a failure in the
    // width comes later and finds "75" already written.
    std::optional<std::string> freeRatio;
    std::string velocity;
};

TEST(OutletPropertiesTest, SurfaceVelocityAndItsFailures) {
    // A height that can't be converted counts as no height here, so 1..2 gives the round's 1.89.
    // The standard flow of the same entry is Silent instead, as StandardFlows checks.
    const PropertiesCase cases[] = {
        {"rectangle 500x400", {"1000", "500", "400", true, "x"}, CalcStatus::Ok, "75", "1.85"},
        {"round 500", {"1000", "500", "", false, "φ"}, CalcStatus::Ok, "75", "1.89"},
        {"shown height 0 is round", {"1000", "500", "0", true, "x"}, CalcStatus::Ok, "75", "1.89"},
        {"shown height 1..2 is round", {"1000", "500", "1..2", true, "x"}, CalcStatus::Ok, "75", "1.89"},
        {"no flow", {"", "500", "400", true, "x"}, CalcStatus::Silent, std::nullopt, ""},
        {"flow 1..2", {"1..2", "500", "400", true, "x"}, CalcStatus::ConversionError, std::nullopt, ""},
        {"no width", {"1000", "", "", true, "x"}, CalcStatus::Silent, "75", ""},
        {"width 1..2", {"1000", "1..2", "", true, "x"}, CalcStatus::ConversionError, "75", ""},
    };
    for (const PropertiesCase& c : cases) {
        const OutletPropertiesResult r = CalcDiffuserProperties(c.entry, ExampleOutletStyle(), StandardAir(), Units());
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.freeRatio, c.freeRatio) << c.name;
        EXPECT_EQ(r.surfaceVelocity, c.velocity) << c.name;
        // Both conversion errors in the table, one in the flow and one in the width, use the same
        // bad text.
        if (c.status == CalcStatus::ConversionError) {
            EXPECT_EQ(r.badText, "1..2") << c.name;
        }
    }
    const OutletPropertiesResult r =
        CalcDiffuserProperties({"1000", "500", "400", true, "x"}, ExampleOutletStyle(), StandardAir(), Units());
    // The result also carries the standard flow of the size, the same 1080 that
    // CalcDiffuserStdFlow gives for 500x400.
    EXPECT_EQ(r.stdFlow.stdFlow, "1080");
}

}  // namespace
}  // namespace venmora
