#include "calc/duct_sizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "calc/velocity_search.h"
#include "calc_fixture.h"

namespace venmora {
namespace {

using test::ExampleDuctStyle;
using test::StandardAir;
using test::StandardDuctStyle;
using test::Units;
using Sizes = std::vector<std::string>;

Sizes SizesOf(const DuctSizesResult& r) {
    Sizes out;
    for (const DuctCandidateRow& row : r.rows) out.emplace_back(row.size);
    return out;
}

struct SizeCase {
    const char* name;
    std::string flow;
    std::function<void(DuctStyleValues&)> adjust;
    Sizes expected;
};

void Keep(DuctStyleValues&) {}

TEST(DuctSizesTest, CandidateLists) {
    const SizeCase cases[] = {
        {"1000 m³/h", "1000", Keep,
         {"276φ", "275φ", "250x250", "300x250", "350x200", "400x200", "450x200", "500x150", "550x150",
          "600x150"}},
        {"Standard style as stored (1.00 Pa/m)", "1000", [](DuctStyleValues& s) { s = StandardDuctStyle(); },
         {"276φ", "275φ", "250x250", "300x250", "350x200", "400x200", "450x200", "500x150", "550x150",
          "600x150"}},
        {"300 m³/h: preferred 200 for a standard 175", "300", Keep,
         {"176φ", "175φ", "200φ", "200x200", "200x150", "250x150", "300x100", "350x100", "400x100"}},
        {"50 m³/h: height below 100 ends", "50", Keep, {"91φ", "100φ", "100x100", "150x50"}},
        {"10 m³/h: standard text equals the round one", "10", Keep, {"50φ", "50x50"}},
        {"inch, 1000 m³/h", "1000", [](DuctStyleValues& s) { s.lengthUnit = 1; },
         {"11φ", "10x10", "12x10", "14x8", "16x8", "18x6", "20x6", "22x6", "24x6"}},
        {"inch, 40 m³/h: preferred 100 mm shows as 4", "40", [](DuctStyleValues& s) { s.lengthUnit = 1; },
         {"4φ", "3φ", "4φ", "4x4", "6x2"}},
        {"aspect limit below 1: square only", "1000", [](DuctStyleValues& s) { s.maxAspect = 0.5; },
         {"276φ", "275φ", "250x250"}},
        {"aspect limit 1: square only", "1000", [](DuctStyleValues& s) { s.maxAspect = 1.0; },
         {"276φ", "275φ", "250x250"}},
        {"aspect limit 2", "1000", [](DuctStyleValues& s) { s.maxAspect = 2.0; },
         {"276φ", "275φ", "250x250", "300x250", "350x200", "400x200"}},
        {"1000 ℓ/sec is 3600 m³/h", "1000", [](DuctStyleValues& s) { s.flowUnit = 2; },
         SizesOf(CalcDuctSizes("3600", ExampleDuctStyle(), StandardAir(), Units()))},
    };
    for (const SizeCase& c : cases) {
        DuctStyleValues style = ExampleDuctStyle();
        c.adjust(style);
        const DuctSizesResult r = CalcDuctSizes(c.flow, style, StandardAir(), Units());
        EXPECT_EQ(r.status, CalcStatus::Ok) << c.name;
        EXPECT_EQ(SizesOf(r), c.expected) << c.name;
    }
}

TEST(DuctSizesTest, HiddenListTexts) {
    const DuctSizesResult r = CalcDuctSizes("1000", ExampleDuctStyle(), StandardAir(), Units());
    ASSERT_EQ(r.rows.size(), 10u);
    struct Row {
        std::size_t index;
        const char *velocity, *loss, *aspect, *pressure;
    };
    const Row rows[] = {
        {0, "4.64", "0.101", "1.00", "0.0130"},   // 276φ
        {1, "4.68", "0.102", "1.00", "0.0132"},   // standard 275φ, a hair above the limit
        {2, "4.44", "0.106", "1.00", "0.0119"},   // square, listed although above it
        {3, "3.70", "0.0676", "1.20", "0.00826"},
        {9, "3.09", "0.0565", "4.00", "0.00574"},  // 600x150 at the aspect limit
    };
    for (const Row& e : rows) {
        const DuctCandidateRow& row = r.rows[e.index];
        EXPECT_EQ(row.velocity, e.velocity) << row.size;
        EXPECT_EQ(row.loss, e.loss) << row.size;
        EXPECT_EQ(row.aspect, e.aspect) << row.size;
        EXPECT_EQ(row.dynamicPressure, e.pressure) << row.size;
    }
}

TEST(DuctSizesTest, TextsFollowTheStyleUnitsAndSeparator) {
    // Friction loss in Pa/m: 0.100563 mmAq/m is 0.98619 Pa/m.
    DuctSizesResult r = CalcDuctSizes("1000", StandardDuctStyle(), StandardAir(), Units());
    ASSERT_FALSE(r.rows.empty());
    EXPECT_EQ(r.rows[0].loss, "0.986");

    // Velocity in ft/s: the preferred 200 mm row at 300 m³/h, 2.6526 m/s.
    DuctStyleValues ft = ExampleDuctStyle();
    ft.velocityUnit = 1;
    r = CalcDuctSizes("300", ft, StandardAir(), Units());
    ASSERT_GE(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[2].size, "200φ");
    EXPECT_EQ(r.rows[2].velocity, "8.70");

    // A comma locale: the flow is typed with it and the numbers show it; the
    // aspect item keeps its dot.
    CalcEnv comma = StandardAir();
    comma.localeSep = ",";
    r = CalcDuctSizes("1000,0", ExampleDuctStyle(), comma, Units());
    ASSERT_EQ(r.rows.size(), 10u);
    EXPECT_EQ(r.rows[0].velocity, "4,64");
    EXPECT_EQ(r.rows[3].aspect, "1.20");
    EXPECT_EQ(r.rows[3].dynamicPressure, "0,00826");
}

// The texts of all rows lie in one block that grows when they outgrow it: a
// long round mark forces that, and every text must stay whole.
TEST(DuctSizesTest, TextsStayWholeWhenTheirBlockGrows) {
    const DuctSizesResult plain = CalcDuctSizes("1000", ExampleDuctStyle(), StandardAir(), Units());
    CalcEnv env = StandardAir();
    env.roundMark = std::string(700, '#');
    const DuctSizesResult r = CalcDuctSizes("1000", ExampleDuctStyle(), env, Units());
    ASSERT_EQ(r.rows.size(), plain.rows.size());
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        std::string size(plain.rows[i].size);
        if (size.ends_with("φ")) size = size.substr(0, size.size() - std::strlen("φ")) + env.roundMark;
        EXPECT_EQ(r.rows[i].size, size) << i;
        EXPECT_EQ(r.rows[i].velocity, plain.rows[i].velocity) << i;
        EXPECT_EQ(r.rows[i].loss, plain.rows[i].loss) << i;
        EXPECT_EQ(r.rows[i].aspect, plain.rows[i].aspect) << i;
        EXPECT_EQ(r.rows[i].dynamicPressure, plain.rows[i].dynamicPressure) << i;
    }
}

// Inch sides are sums of 2-inch steps held in mm, so a side may read back as
// 13.999999999999998 in; a plain floor would cut it to 13 and show 14x12 as
// 1.18 and 28x8 (read as 27.999999999999996 by 7.9999999999999982) as 3.86.
TEST(DuctSizesTest, InchAspectUsesTheWholeSides) {
    DuctStyleValues style = ExampleDuctStyle();
    style.lengthUnit = 1;
    auto rowsOf = [&](const char* flow) {
        std::vector<std::string> out;
        for (const DuctCandidateRow& row : CalcDuctSizes(flow, style, StandardAir(), Units()).rows)
            out.push_back(std::string(row.size) + " " + std::string(row.aspect));
        return out;
    };
    EXPECT_EQ(rowsOf("1000"), (std::vector<std::string>{"11φ 1.00", "10x10 1.00", "12x10 1.20", "14x8 1.75",
                                                        "16x8 2.00", "18x6 3.00", "20x6 3.33", "22x6 3.67",
                                                        "24x6 4.00"}));
    EXPECT_EQ(rowsOf("1800"), (std::vector<std::string>{"14φ 1.00", "14x14 1.00", "14x12 1.17", "16x10 1.60",
                                                        "18x10 1.80", "20x10 2.00", "22x8 2.75", "24x8 3.00",
                                                        "26x8 3.25", "28x8 3.50"}));
}

struct OutcomeCase {
    const char* name;
    std::string flow;
    std::function<void(DuctStyleValues&, CalcEnv&)> adjust;
    CalcStatus status;
    int message;
};

TEST(DuctSizesTest, SilentReturnsAndMessagesInTheirOrder) {
    auto keep = [](DuctStyleValues&, CalcEnv&) {};
    const OutcomeCase cases[] = {
        {"empty", "", keep, CalcStatus::Silent, 0},
        {"letters", "abc", keep, CalcStatus::Silent, 0},
        {"two points", "1..2", keep, CalcStatus::Silent, 0},
        {"zero", "0", keep, CalcStatus::Silent, 0},
        {"negative", "-5", keep, CalcStatus::Silent, 0},
        {"zero velocity limit", "1000", [](DuctStyleValues& s, CalcEnv&) { s.maxVelocity = 0; },
         CalcStatus::Message, MsgCorrectDuctLimits},
        {"zero loss limit", "1000", [](DuctStyleValues& s, CalcEnv&) { s.maxLoss = 0; }, CalcStatus::Message,
         MsgCorrectDuctLimits},
        {"limit checked before flow", "20000000", [](DuctStyleValues& s, CalcEnv&) { s.maxLoss = 0; },
         CalcStatus::Message, MsgCorrectDuctLimits},
        {"flow limit itself", "10000000", keep, CalcStatus::Ok, 0},
        {"above flow limit", "10000001", keep, CalcStatus::Message, MsgFlowTooBig},
        {"exponent form is a number", "1e3", keep, CalcStatus::Ok, 0},
        {"unit offset out of its group", "1000", [](DuctStyleValues& s, CalcEnv&) { s.pressureUnit = 5; },
         CalcStatus::Silent, 0},
    };
    for (const OutcomeCase& c : cases) {
        DuctStyleValues style = ExampleDuctStyle();
        CalcEnv env = StandardAir();
        c.adjust(style, env);
        const DuctSizesResult r = CalcDuctSizes(c.flow, style, env, Units());
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        if (c.status != CalcStatus::Ok) {
            EXPECT_TRUE(r.rows.empty()) << c.name;
        }
    }
}

// Negative limits used to pass the "= 0" test and loop for ever in the
// rectangle run; limits that not even 0.1 m/s can meet used to list a 0φ
// duct and grow squares without end. Both now ask to correct the limits.
TEST(DuctSizesTest, LimitsThatAdmitNoDuctAskForCorrection) {
    const std::function<void(DuctStyleValues&)> adjust[] = {
        [](DuctStyleValues& s) { s.maxVelocity = -1.0; },
        [](DuctStyleValues& s) { s.maxLoss = -0.1; },
        [](DuctStyleValues& s) { s.maxVelocity = 0.05; },  // below the first search velocity
        [](DuctStyleValues& s) { s.maxLoss = 1e-9; },      // fails already at 0.1 m/s
    };
    for (const auto& a : adjust) {
        DuctStyleValues style = ExampleDuctStyle();
        a(style);
        const DuctSizesResult r = CalcDuctSizes("1000", style, StandardAir(), Units());
        EXPECT_EQ(r.status, CalcStatus::Message);
        EXPECT_EQ(r.message, MsgCorrectDuctLimits);
    }
}

TEST(DuctSizesTest, AirNeverStoredListsNothing) {
    CalcEnv env = StandardAir();
    env.density = 0;
    env.viscosity = 0;
    const DuctSizesResult r = CalcDuctSizes("1000", ExampleDuctStyle(), env, Units());
    EXPECT_EQ(r.status, CalcStatus::Silent);
    EXPECT_TRUE(r.rows.empty());
}

// A diameter under a tenth of an inch would be listed as 0φ with no finite
// velocity; the row is left out and the rest stays finite.
TEST(DuctSizesTest, ARoundSizeOfZeroIsLeftOut) {
    DuctStyleValues style = ExampleDuctStyle();
    style.lengthUnit = 1;
    style.maxLoss = 1e6;
    const DuctSizesResult r = CalcDuctSizes("0.0001", style, StandardAir(), Units());
    ASSERT_EQ(r.status, CalcStatus::Ok);
    ASSERT_FALSE(r.rows.empty());
    for (const DuctCandidateRow& row : r.rows) {
        EXPECT_NE(row.size, "0φ");
        for (const std::string_view* t : {&row.velocity, &row.loss, &row.dynamicPressure}) {
            EXPECT_EQ(t->find("N"), std::string::npos) << row.size << " " << *t;
        }
    }
}

// A huge aspect limit with a tight friction limit would widen the rectangle
// for billions of steps before its height came under 100 mm: the run stops
// at the row cap and says so.
TEST(DuctSizesTest, AnAbsurdAspectLimitCutsTheRunAndSaysSo) {
    DuctStyleValues style = ExampleDuctStyle();
    style.maxLoss = 0.0001;
    style.maxAspect = 1e9;
    const DuctCandidates k = ComputeDuctCandidates(10'000'000.0, style, StandardAir(), Units());
    ASSERT_EQ(k.status, CalcStatus::Ok);
    EXPECT_TRUE(k.cut);
    std::size_t rectangles = 0;
    for (const DuctCandidate& c : k.rows) rectangles += c.shape == DuctShape::Rectangle;
    EXPECT_EQ(rectangles, kMaxDuctRectangleRows);
    EXPECT_TRUE(CalcDuctSizes("10000000", style, StandardAir(), Units()).cut);
}

// Any aspect limit up to 100 lets the run end by itself, however long it is
// at the largest flow: the whole run is listed.
TEST(DuctSizesTest, LongRectangleRunsAreListedWhole) {
    struct Case {
        double aspect;
        std::size_t rows;
        const char* last;
        const char* lastAspect;
    };
    const Case cases[] = {
        {20, 1160, "75000x3750", "20.00"},
        {50, 2024, "118200x2400", "49.25"},
        {100, 3027, "168350x1700", "99.03"},
    };
    for (const Case& c : cases) {
        DuctStyleValues style = StandardDuctStyle();
        style.maxAspect = c.aspect;
        const DuctSizesResult r = CalcDuctSizes("10000000", style, StandardAir(), Units());
        ASSERT_EQ(r.status, CalcStatus::Ok);
        EXPECT_FALSE(r.cut) << c.aspect;
        EXPECT_EQ(r.rows.size(), c.rows) << c.aspect;
        ASSERT_FALSE(r.rows.empty());
        EXPECT_EQ(r.rows.back().size, c.last) << c.aspect;
        EXPECT_EQ(r.rows.back().aspect, c.lastAspect) << c.aspect;
    }
}

// The longest runs an aspect limit of 100 allows: air so slow that only the
// lowest search velocity meets the limits, held by the velocity limit or
// by a friction limit just above the loss at that velocity; metric and inch
// grids. None reaches the cap.
TEST(DuctSizesTest, TheLongestRunsOfAnAspectLimitOf100AreNotCut) {
    const double flow = 10'000'000.0;
    const CalcEnv env = StandardAir();
    const double c = flow / 3600.0;
    const double d = 1000.0 * DiameterAtVelocity(c, env.pi, 0.1);
    const FrictionAir air{env.density, env.viscosity, 0.15, env.gravity};
    const double lossAtSlowest = CalcFrictionLoss(air, d, 0.1);
    std::size_t longest = 0;
    for (int inch = 0; inch <= 1; ++inch) {
        for (const double loss : {1e300, lossAtSlowest * 1.000001, lossAtSlowest * 1.5, lossAtSlowest * 10}) {
            for (const double velocity : {0.1, 0.2, 1e300}) {
                DuctStyleValues style = ExampleDuctStyle();
                style.lengthUnit = inch;
                style.maxAspect = 100;
                style.maxLoss = loss;
                style.maxVelocity = velocity;
                const DuctCandidates k = ComputeDuctCandidates(flow, style, env, Units());
                ASSERT_EQ(k.status, CalcStatus::Ok) << loss << " " << velocity;
                EXPECT_FALSE(k.cut) << loss << " " << velocity;
                longest = std::max(longest, k.rows.size());
            }
        }
    }
    EXPECT_GT(longest, 30'000u);
    EXPECT_LT(longest, kMaxDuctRectangleRows / 2);
}

TEST(DuctSizesTest, LargestFlowStaysOrdinary) {
    const DuctCandidates k = ComputeDuctCandidates(10'000'000.0, StandardDuctStyle(), StandardAir(), Units());
    ASSERT_EQ(k.status, CalcStatus::Ok);
    EXPECT_GT(k.rows.size(), 300u);
    EXPECT_FALSE(k.cut);
    // Velocity-limited: the round duct runs at the limit, every rectangle
    // within it and within the aspect limit.
    EXPECT_NEAR(k.rows[0].velocity, 10.0, 0.01);
    for (const DuctCandidate& c : k.rows) {
        if (c.shape != DuctShape::Rectangle) continue;
        EXPECT_LE(c.velocity, 10.0);
        EXPECT_LE(c.width / c.height, 4.0);
    }
}

}  // namespace
}  // namespace venmora

namespace venmora {
namespace {

// The rectangle run written out step by step, friction first, every loss
// evaluated: the engine skips and reuses evaluations and must still list the
// very same sizes.
std::vector<std::pair<double, double>> PlainRectangleRun(double flowM3h, const DuctStyleValues& s,
                                                         const CalcEnv& env, double a, double S) {
    const double c = flowM3h / 3600.0;
    const FrictionAir air{env.density, env.viscosity, s.roughness, env.gravity};
    auto loss = [&](double W, double H) {
        const double De = EquivalentDiameter(W, H);
        return CalcFrictionLoss(air, De, c / (env.pi * ((De / 2000.0) * (De / 2000.0))));
    };
    std::vector<std::pair<double, double>> out;
    if (!(s.maxAspect >= 1.0)) return out;
    double W = a, H = a;
    for (;;) {
        double Hs;
        if (loss(W, H) > s.maxLoss) {
            Hs = H + S;
        } else {
            for (;;) {
                if (c / (W * H / 1e6) > s.maxVelocity) {
                    Hs = H + S;
                    break;
                }
                if (H - S < S) {
                    Hs = H;
                    break;
                }
                H = H - S;
                if (loss(W, H) > s.maxLoss) {
                    Hs = H + S;
                    break;
                }
            }
        }
        if (Hs < W) {
            if (W / Hs > s.maxAspect) break;
            H = Hs;
            out.emplace_back(W, H);
            if (out.size() >= kMaxDuctRectangleRows) break;
        }
        if (Hs < 100.0 || W / Hs > s.maxAspect) break;
        W = W + S;
        H = Hs;
    }
    return out;
}

// Every row's velocity, friction loss and dynamic pressure to the last bit
// of the formulas worked one row at a time (the engine works the losses of
// all rows together and reuses those the run has computed).
void ExpectPlainRowValues(const std::vector<DuctCandidate>& rows, double flowM3h, const DuctStyleValues& s,
                          const CalcEnv& env) {
    const double c = flowM3h / 3600.0;
    const FrictionAir air{env.density, env.viscosity, s.roughness, env.gravity};
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const DuctCandidate& k : rows) {
        double v, loss;
        if (k.shape == DuctShape::Round) {
            v = c / (env.pi * ((k.width / 2000.0) * (k.width / 2000.0)));
            loss = test::PlainFrictionLoss(air, k.width, v);
        } else {
            v = c / (k.width / 1000.0 * k.height / 1000.0);
            const double De = test::PlainEquivalentDiameter(k.width, k.height);
            loss = test::PlainFrictionLoss(air, De, c / (env.pi * ((De / 2000.0) * (De / 2000.0))));
        }
        ASSERT_TRUE(same(k.velocity, v)) << flowM3h << " m³/h " << k.width << "x" << k.height;
        ASSERT_TRUE(same(k.loss, loss)) << flowM3h << " m³/h " << k.width << "x" << k.height;
        ASSERT_TRUE(same(k.dynamicPressure, v * v * env.density * 0.5 * 0.001)) << k.width << "x" << k.height;
    }
}

TEST(DuctSizesTest, RectangleRunSameAsThePlainRun) {
    struct Variant {
        int lengthUnit;
        double maxAspect, maxLoss, maxVelocity, roughness;
    };
    const Variant variants[] = {
        {0, 4.0, 0.102, 10.0, 0.15}, {1, 4.0, 0.102, 10.0, 0.15}, {0, 8.0, 0.05, 6.0, 0.0},
        {1, 12.0, 0.3, 15.0, 0.9},   {0, 3.0, 0.02, 20.0, 0.15},
        // Held by the velocity limit: most heights pass the loss limit with
        // much room, and the run skips their losses.
        {0, 6.0, 1.0, 4.0, 0.15},    {1, 10.0, 5.0, 8.0, 0.0},
    };
    const CalcEnv env = StandardAir();
    int compared = 0;
    for (const Variant& v : variants) {
        DuctStyleValues style = ExampleDuctStyle();
        style.lengthUnit = v.lengthUnit;
        style.maxAspect = v.maxAspect;
        style.maxLoss = v.maxLoss;
        style.maxVelocity = v.maxVelocity;
        style.roughness = v.roughness;
        const double S = v.lengthUnit ? 2.0 / 0.039370079 : 50.0;
        for (int i = 0; i <= 60; ++i) {
            const double Q = 5.0 * std::pow(10.0, 6.0 * i / 60.0);  // 5 .. 5,000,000 m³/h
            const DuctCandidates k = ComputeDuctCandidates(Q, style, env, Units());
            ASSERT_EQ(k.status, CalcStatus::Ok);
            std::vector<std::pair<double, double>> rects;
            double a = 0;
            for (const DuctCandidate& c : k.rows) {
                if (c.shape == DuctShape::Square) a = c.width;
                if (c.shape == DuctShape::Rectangle) rects.emplace_back(c.width, c.height);
            }
            ASSERT_EQ(rects, PlainRectangleRun(Q, style, env, a, S)) << Q << " m³/h";
            ExpectPlainRowValues(k.rows, Q, style, env);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 7 * 61);
}

}  // namespace
}  // namespace venmora
