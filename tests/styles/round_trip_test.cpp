// Styles written out and read back, through a settings-file section (as
// Save and start-up do) and through a style file (as Export and Import do).

#include "platform/test_temp_dir.h"
#include "style_test_util.h"
#include "styles/comma_text.h"
#include "styles/style_commands.h"
#include "styles/style_reader.h"
#include "styles/style_storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace venmora {
namespace {

using test::Units;

// Every value comes back as the line shows it: within 1 % at worst (the
// line keeps two decimals where they hold the value that well), and a
// value the line had to widen comes back within 1e-6.
void ExpectNear(double back, double orig, const char* field, const std::string& name) {
  // A zero has no relative error, so it must come back as exactly zero and the percentage check
  // below is left out.
  if (orig == 0) {
    EXPECT_EQ(back, 0) << name << " " << field;
    return;
  }
  // The bound uses the size of the original, so a negative one works too: -10 may come back up to
  // 0.1 away on either side.
  EXPECT_LE(std::fabs(back - orig), 0.01 * std::fabs(orig)) << name << " " << field;
}

// The expected name is passed on its own because a name may change on the way; the other fields
// are held against the original style. Material and units must match exactly, while the measured
// values go through ExpectNear.
void ExpectSame(const DuctSelectionStyle& back, const DuctSelectionStyle& orig,
                const std::string& name) {
  EXPECT_EQ(back.StyleName, name);
  EXPECT_EQ(back.Material, orig.Material);
  ExpectNear(back.MaxVelocity, orig.MaxVelocity, "velocity", name);
  ExpectNear(back.MaxLoss, orig.MaxLoss, "loss", name);
  ExpectNear(back.MaxAspect, orig.MaxAspect, "aspect", name);
  ExpectNear(back.Roughness, orig.Roughness, "roughness", name);
  ExpectNear(back.Pressure, orig.Pressure, "pressure", name);
  ExpectNear(back.Temperature, orig.Temperature, "temperature", name);
  ExpectNear(back.Humidity, orig.Humidity, "humidity", name);
  EXPECT_EQ(std::tie(back.FlowUnit, back.LossUnit, back.VelocityUnit, back.LengthUnit,
                     back.PressureUnit, back.TempUnit),
            std::tie(orig.FlowUnit, orig.LossUnit, orig.VelocityUnit, orig.LengthUnit,
                     orig.PressureUnit, orig.TempUnit))
      << name;
  // Written again, a style read back gives the very same line.
  EXPECT_EQ(FormatDuctRecord(back, 1, Units()), FormatDuctRecord(orig, 1, Units())) << name;
}

// The same check for outlet styles, which carry a free area and an area unit and have no material,
// loss or air values.
void ExpectSame(const DiffuserSelectionStyle& back, const DiffuserSelectionStyle& orig,
                const std::string& name) {
  EXPECT_EQ(back.StyleName, name);
  ExpectNear(back.FreeArea, orig.FreeArea, "free area", name);
  ExpectNear(back.MaxVelocity, orig.MaxVelocity, "velocity", name);
  ExpectNear(back.MaxAspect, orig.MaxAspect, "aspect", name);
  EXPECT_EQ(std::tie(back.FlowUnit, back.VelocityUnit, back.LengthUnit, back.AreaUnit),
            std::tie(orig.FlowUnit, orig.VelocityUnit, orig.LengthUnit, orig.AreaUnit))
      << name;
  // Both styles are formatted as row 1, so a different place in the list cannot make the lines
  // differ.
  EXPECT_EQ(FormatDiffuserRecord(back, 1, Units()), FormatDiffuserRecord(orig, 1, Units())) << name;
}

struct DuctCase {
  DuctSelectionStyle style;
  std::string nameBack;  // the name as it reads back
};

// The order matters: the round-trip test picks the cases at positions 1 to 4 by index for its
// tighter checks, so a new case belongs at the end.
std::vector<DuctCase> DuctCases() {
  std::vector<DuctCase> cases;
  // Each case starts from the standard style and changes only what it is about. An empty back
  // means that the name returns unchanged, which also covers the case whose name is itself empty.
  auto add = [&](std::string name, auto&& change, std::string back = {}) {
    DuctSelectionStyle s = test::StandardDuct();
    s.StyleName = name;
    change(s);
    cases.push_back({s, back.empty() ? name : back});
  };
  add("Standard", [](auto&) {});
  add("Inch-pound", [](DuctSelectionStyle& s) {
    s.FlowUnit = 4;      // ft3/min
    s.LossUnit = 6;      // inAq/100ft
    s.VelocityUnit = 2;  // ft/min
    s.LengthUnit = 1;    // in
    s.PressureUnit = 3;  // psi
    s.TempUnit = 1;      // degrees F
    // Styles hold metric values whatever unit they are shown in, so 1600 ft/min is stored as about
    // 8.128 m/s and the loss of 0.08 inAq/100ft as about 0.0667 mmAq/m.
    s.MaxVelocity = 1600 / 196.8504;
    s.MaxLoss = 0.08 / 1.2;
    s.Roughness = 0.1524;  // 0.006 in: two decimals would give 0.01 in
    s.Temperature = -10;
    s.Humidity = 55.5;
  });
  // In this unit 0.1 mmAq/m is 0.0001, which two decimals would write as 0.00. The psi and ftAq
  // cases that follow also fall below 0.005, so all three need the wider form.
  add("Loss in mAq/m", [](DuctSelectionStyle& s) { s.LossUnit = 2; s.MaxLoss = 0.1; });
  add("Loss in psi/100ft", [](DuctSelectionStyle& s) { s.LossUnit = 5; s.MaxLoss = 0.1; });
  add("Loss in ftAq/ft, 0.102 mmAq/m", [](DuctSelectionStyle& s) { s.LossUnit = 3; s.MaxLoss = 0.102; });
  add("mmAq, bar, kgf/m2", [](DuctSelectionStyle& s) { s.PressureUnit = 1; s.LossUnit = 1; });
  // Held to two decimals, 0.0123 would become 0.01, about 19 % off and far past what ExpectNear
  // allows.
  add("Other material", [](DuctSelectionStyle& s) { s.Material = 5; s.Roughness = 0.0123; s.PressureUnit = 2; });
  // Commas separate the fields and quotes enclose the name, so both have to survive inside it
  // without shifting the fields after it.
  add("Name \"quoted\", with commas", [](auto&) {});
  // UTF-8 bytes beyond ASCII, written as escapes so that the encoding of the source file plays no
  // part.
  add("\xE6\xA8\x99\xE6\xBA\x96 (\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x81)", [](auto&) {});
  // A line break inside a name would split the record, so CR and LF each turn into one space,
  // giving two. ExpectSame also formats the original again, which matches only if the writer makes
  // this change.
  add("Line\r\nbreak", [](auto&) {}, "Line  break");
  add("", [](auto&) {});
  return cases;
}

TEST(RoundTrip, DuctStylesThroughTheSettingsFileAndAStyleFile) {
  test::TempDir dir;
  const std::string ini = dir.File("settings.ini");
  const std::string file = dir.File("Venmora_Duct.cfg");
  const auto cases = DuctCases();
  DuctStyleList styles;
  for (const auto& c : cases) styles.push_back(c.style);

  ASSERT_TRUE(SaveDuctStyles(ini, "Venmora_Duct.cfg", styles, Units(), test::EnglishHeader()));
  // The section is read before the export, because the export stores the same section again and
  // would hide what SaveDuctStyles wrote.
  std::vector<std::string> fields;
  ASSERT_TRUE(LoadConfigListFromSection(test::SettingsAt(ini), "Venmora_Duct.cfg", fields));
  const auto viaSection = ReadDuctStylesAtStartup(fields, Units());
  EXPECT_TRUE(viaSection.messages.empty());

  const auto exported = ExportDuctStyles(file, ini, "Venmora_Duct.cfg", styles, Units(),
                                         test::EnglishHeader(), test::EnglishAirLines());
  ASSERT_TRUE(exported.fileWritten);
  const auto viaFile = ImportDuctStyles(file, Units());
  ASSERT_TRUE(viaFile.ok);

  // The loop indexes both lists by case, so a wrong count has to end the test here.
  ASSERT_EQ(viaSection.styles.size(), cases.size());
  ASSERT_EQ(viaFile.styles.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ExpectSame(viaSection.styles[i], cases[i].style, cases[i].nameBack);
    ExpectSame(viaFile.styles[i], cases[i].style, cases[i].nameBack);
  }
  // The limits two decimals would have destroyed come back whole.
  EXPECT_NEAR(viaFile.styles[1].Roughness, 0.1524, 0.1524e-6);
  // EXPECT_NEAR takes an absolute tolerance, so the relative 1e-6 is multiplied by the value: 0.1
  // may be off by 0.0000001.
  EXPECT_NEAR(viaFile.styles[2].MaxLoss, 0.1, 0.1e-6);
  EXPECT_NEAR(viaFile.styles[3].MaxLoss, 0.1, 0.1e-6);
  EXPECT_NEAR(viaFile.styles[4].MaxLoss, 0.102, 0.102e-6);
  EXPECT_NEAR(viaFile.styles[1].Temperature, -10, 1e-9);
}

TEST(RoundTrip, OutletStylesIncludingTheOlderForm) {
  test::TempDir dir;
  const std::string ini = dir.File("settings.ini");
  const std::string file = dir.File("Venmora_Defu.cfg");
  DiffuserStyleList styles{test::GrilleA()};
  DiffuserSelectionStyle inch = test::GrilleA();
  inch.StyleName = "Grille, inch";
  inch.FlowUnit = 4;
  inch.VelocityUnit = 2;
  inch.LengthUnit = 1;
  inch.AreaUnit = 2;
  // 500 ft/min, stored as about 2.54 m/s.
  inch.MaxVelocity = 500 / 196.8504;
  inch.MaxAspect = 6.5;
  styles.push_back(inch);
  // A list of the older form, as it still lies on disk, read and kept.
  std::vector<std::string> old;
  // Eight fields: row, name, free area, velocity and four units. There is no aspect among them, so
  // the 10.0 expected below is supplied by the reader.
  SplitCommaText("  1,\"Old form\",  70.00,   3.00, 1, 1, 0, 1", old);
  const auto oldRead = ReadDiffuserStylesAtStartup(old, Units());
  ASSERT_EQ(oldRead.styles.size(), 1u);
  EXPECT_EQ(oldRead.styles[0].MaxAspect, 10.0);
  styles.push_back(oldRead.styles[0]);

  // No separate save is made here: the export writes both the file and the section, and each is
  // then read back on its own.
  const auto exported = ExportDiffuserStyles(file, ini, "Venmora_Defu.cfg", styles, Units(),
                                             test::EnglishHeader());
  ASSERT_TRUE(exported.fileWritten && exported.sectionStored);
  const auto viaFile = ImportDiffuserStyles(file, Units());
  ASSERT_TRUE(viaFile.ok);
  std::vector<std::string> fields;
  ASSERT_TRUE(LoadConfigListFromSection(test::SettingsAt(ini), "Venmora_Defu.cfg", fields));
  const auto viaSection = ReadDiffuserStylesAtStartup(fields, Units());
  ASSERT_EQ(viaFile.styles.size(), 3u);
  ASSERT_EQ(viaSection.styles.size(), 3u);
  for (std::size_t i = 0; i < styles.size(); ++i) {
    ExpectSame(viaFile.styles[i], styles[i], styles[i].StyleName);
    ExpectSame(viaSection.styles[i], styles[i], styles[i].StyleName);
  }
  // The supplied aspect has by now been written out as an ordinary value, so it has to read back
  // as 10.0 from the file as well.
  EXPECT_EQ(viaFile.styles[2].MaxAspect, 10.0);
  // The old record gave 3.00 in ft/s, which is about 0.9144 m/s; writing it in its own unit and
  // reading it again must not let it drift.
  EXPECT_DOUBLE_EQ(viaFile.styles[2].MaxVelocity, 3.0 / 3.28084);
}

}  // namespace
}  // namespace venmora
