/*
 * Pins the text form in which duct and outlet styles are written. The writers take a style held in
 * base units, convert its limits by the unit numbers it carries and lay the fields out in padded
 * columns; the list builders put a comment header in front. FormatLimitField decides how many
 * decimals a limit gets. The round-trip test sends written lines through the splitter and the
 * import readers and writes the result again. Expected text is compared character by character, so
 * padding counts too.
 */
#include "styles/style_line.h"

#include "style_test_util.h"
#include "styles/comma_text.h"
#include "styles/style_reader.h"
#include "units/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace venmora {
namespace {

using test::Units;

TEST(FormatDuctRecord, WritesTheRecordInTheStylesUnits) {
  DuctSelectionStyle s = test::StandardDuct();
  EXPECT_EQ(FormatDuctRecord(s, 1, Units()),
            "  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00,"
            " 0, 0, 0, 0, 0, 0");

  // A quote inside the name is written twice, so that it can be told from the closing one. The
  // limits follow the units chosen here: 10 * 196.8504 = 1968.504 is written 1968.50, and 20
  // degrees become 20 * 1.8 + 32 = 68.
  s.StyleName = "Hot \"B\"";
  s.TempUnit = 1;
  s.PressureUnit = 1;  // mmAq: wider than its field
  s.VelocityUnit = 2;  // ft/min
  s.Humidity = 55.5;
  // A number wider than its field is written whole and pushes the rest of the line along:
  // 10332.27453 takes 11 characters where 9 are set aside. Fields are therefore found by their
  // commas, not by column.
  EXPECT_EQ(FormatDuctRecord(s, 12, Units()),
            " 12,\"Hot \"\"B\"\"\",  2,1968.50,   1.00,   4.00,   0.15,10332.27453,  68.00,55.50,"
            " 0, 0, 2, 0, 1, 1");
}

TEST(FormatDiffuserRecord, WritesNineFields) {
  EXPECT_EQ(FormatDiffuserRecord(test::GrilleA(), 3, Units()),
            "  3,\"Grille A\",  75.00,   2.50,  10.00, 0, 0, 0, 0");
  // The record closes with the unit numbers in the order flow, velocity, length, area. Of the
  // three limits only the velocity changes with them, 2.5 * 3.28084 = 8.2021; free area and aspect
  // limit are plain ratios here.
  DiffuserSelectionStyle s = test::GrilleA();
  s.VelocityUnit = 1;
  s.LengthUnit = 1;
  s.AreaUnit = 2;
  s.FlowUnit = 4;
  EXPECT_EQ(FormatDiffuserRecord(s, 1, Units()),
            "  1,\"Grille A\",  75.00,   8.20,  10.00, 4, 1, 1, 2");
}

// Values two decimals hold well keep the exact fixed text; a nonzero value
// that would come back as zero or more than 1 % off gets the decimals it
// needs to come back within 1e-6.
TEST(FormatLimitField, KeepsLimitsThatTwoDecimalsWouldDestroy) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  };
  // Widened text is still padded when it fits the width and runs over when it does not: 0.00433526
  // takes 10 characters in a field of 7. Needless zeros are dropped, and even 1e-9 is written
  // without an exponent.
  const Case cases[] = {
      {0.15, 7, 2, "   0.15"},
      {0.102 * 9.80665, 7, 2, "   1.00"},                // 0.03 % off: kept
      {10, 7, 2, "  10.00"},
      {0, 7, 2, "   0.00"},
      {68, 7, 2, "  68.00"},
      {101.325, 9, 5, "101.32500"},
      {0.1524 * 0.039370079, 7, 2, "  0.006"},            // inch roughness
      {0.1 * 0.001, 7, 2, " 0.0001"},                     // mmAq/m shown in mAq/m
      {0.1 * 0.0433526, 7, 2, "0.00433526"},              // psi/100ft
      {0.102, 7, 2, "  0.102"},                           // 0.10 would be 2 % off
      {1.004, 7, 2, "   1.00"},                           // 0.4 % off: kept
      {-0.004, 7, 2, " -0.004"},
      {1.23456789e-9, 7, 2, "0.000000001234568"},
  };
  for (const auto& c : cases) {
    const std::string text = FormatLimitField(c.value, c.width, c.decimals);
    EXPECT_EQ(text, c.text);
    double back = 0;
    ASSERT_TRUE(TextToFloat(text, back)) << text;
    // Zero is left out because the relative error divides by the value.
    if (c.value != 0) {
      const double off = std::fabs(back - c.value) / std::fabs(c.value);
      EXPECT_TRUE(off <= 0.01) << text;
      // Text that differs from the plain fixed form has been widened, and only that text owes the
      // tighter bound. 1.004 kept as 1.00 is 4e-3 off and would fail it.
      if (text != FormatFixed(c.value, c.width, c.decimals)) {
        EXPECT_LE(off, 1e-6) << text;
      }
    }
  }
}

// Styles read from a line and written again give the very same line, also
// where a value lies at the edge of what two decimals hold or of what the
// wider text rounds to, and after the trip through a unit factor and back.
TEST(FormatLimitField, ALineReadBackAndWrittenAgainIsTheSame) {
  // The negative value goes into the limits as well, so this also requires that the import reader
  // does not refuse a limit for its sign.
  const double values[] = {0.31333333333332, 0.0999999999, 0.09999999, 0.4974999, 0.4975,
                           0.00500000001,    0.1524,       0.102,      1e-9,      123456.789,
                           2.675,            1.0 / 3,      2.0 / 3,    101.325,   -40.004};
  for (const double v : values) {
    DuctSelectionStyle d = test::StandardDuct();
    d.MaxVelocity = v;
    d.MaxLoss = v / 7;
    d.MaxAspect = v * 3;
    d.Roughness = v / 100;
    d.Pressure = v * 1000;
    d.Temperature = v;
    d.Humidity = v / 3;
    for (d.LossUnit = 0; d.LossUnit < LossUnitCount; ++d.LossUnit) {
      for (d.VelocityUnit = 0; d.VelocityUnit < VelocityUnitCount; ++d.VelocityUnit) {
        for (d.PressureUnit = 0; d.PressureUnit < PressureUnitCount; ++d.PressureUnit) {
          // Length and temperature have two units each, so they ride along on the parity of the
          // outer counters instead of adding two more loops.
          d.LengthUnit = d.PressureUnit % 2;
          d.TempUnit = d.LossUnit % 2;
          const std::string line = FormatDuctRecord(d, 1, Units());
          std::vector<std::string> fields;
          SplitCommaText(line, fields);
          DuctStyleList back;
          ASSERT_TRUE(ReadDuctStylesForImport(fields, Units(), kMaterialCount, back)) << line;
          // Lines are compared, not values, because the first write may round: 0.4975 is written
          // 0.50, reads back as 0.5 and must then give 0.50 again.
          EXPECT_EQ(FormatDuctRecord(back[0], 1, Units()), line);
        }
      }
    }
    DiffuserSelectionStyle o = test::GrilleA();
    o.FreeArea = v;
    o.MaxVelocity = v / 3;
    o.MaxAspect = v * 7;
    for (o.VelocityUnit = 0; o.VelocityUnit < VelocityUnitCount; ++o.VelocityUnit) {
      const std::string line = FormatDiffuserRecord(o, 1, Units());
      std::vector<std::string> fields;
      SplitCommaText(line, fields);
      DiffuserStyleList back;
      ASSERT_TRUE(ReadDiffuserStylesForImport(fields, Units(), back)) << line;
      EXPECT_EQ(FormatDiffuserRecord(back[0], 1, Units()), line);
    }
  }
}

TEST(CommentHeader, HasItsLinesInOrderAndOnlyComments) {
  const auto& h = test::EnglishHeader();
  const auto full = DuctCommentHeader(h, &test::EnglishAirLines());
  // Without the air lines the header is four lines shorter, and h[0] moves up from index 16 to 12.
  const auto settings = DuctCommentHeader(h, nullptr);
  const auto outlet = DiffuserCommentHeader(h);
  ASSERT_EQ(full.size(), 18u);
  ASSERT_EQ(settings.size(), 14u);
  ASSERT_EQ(outlet.size(), 11u);
  EXPECT_EQ(full[1], ";*Config-file for Venmora");
  EXPECT_EQ(full[2], ";*Config of DUCT size");
  EXPECT_EQ(full[11], ";  roughness(othrer)  :Real number    (>0)");
  EXPECT_EQ(full[12], ";  Atmospheric pressure:Real number    (>0)");
  EXPECT_EQ(full[15], ";  Unit(flow,loss,velo,size,pres,temp):int number    (>0)");
  EXPECT_EQ(full[16], h[0]);
  EXPECT_EQ(full[17], ";");
  EXPECT_EQ(settings[12], h[0]);
  EXPECT_EQ(outlet[2], ";*Config of DIFFUSER size");
  EXPECT_EQ(outlet[8], ";  Wind Velocity      :Real number    (>0)");
  EXPECT_EQ(outlet[10], ";");

  // A header text that lost its ";" or holds a line break stays one comment.
  CfgHeaderLines broken = h;
  // Each line-break character becomes one space, so two of them plus the two spaces already there
  // make four. Left in, the break would turn the rest of the text into a line that reads as a
  // record.
  broken[16] = "Config\r\n  1,\"x\"";
  const auto repaired = DiffuserCommentHeader(broken);
  EXPECT_EQ(repaired[1], ";Config    1,\"x\"");
}

TEST(BuildStyleList, PutsTheRecordsAfterTheHeaderNumberedFromOne) {
  // The three styles are equal, so the numbers checked below can only come from their positions.
  // The header takes 18 lines, which puts the records at indexes 18 to 20.
  const DuctStyleList styles{test::StandardDuct(), test::StandardDuct(), test::StandardDuct()};
  const auto lines = BuildDuctStyleList(styles, Units(), test::EnglishHeader(),
                                        &test::EnglishAirLines());
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[18].substr(0, 4), "  1,");
  EXPECT_EQ(lines[20].substr(0, 4), "  3,");
  // An empty list still gives its header, here the 11 outlet lines.
  EXPECT_EQ(BuildDiffuserStyleList({}, Units(), test::EnglishHeader()).size(), 11u);
}

}  // namespace
}  // namespace venmora
