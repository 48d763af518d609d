/*
 * Checks how a flat list of text fields becomes styles again. Two kinds of reader share the record
 * layout but not the strictness: the start-up readers keep the styles read before a fault and
 * report it, while the import readers take a list whole or leave the caller's styles alone.
 * Records are found by counting fields, 16 for a duct and 9 or 8 for an outlet, so line ends carry
 * no meaning. The record counter must agree with the start-up readers, and the name limit holds
 * for both kinds.
 */
#include "styles/style_reader.h"

#include "style_test_util.h"
#include "styles/comma_text.h"

#include <gtest/gtest.h>

namespace venmora {
namespace {

using test::Units;

FieldList Fields(std::initializer_list<std::string_view> lines) {
  // Every line is appended to the same list, so a record may start or end anywhere within a line.
  FieldList f;
  for (auto l : lines) SplitCommaText(l, f);
  return f;
}

// Builds a duct line of 16 fields: row, name, eight values and six unit numbers. A tail replaces
// everything after the name, so it has to bring its own 14 fields unless the case wants a faulty
// record. The name goes in as it is; a quote in it would have to be doubled by the caller.
std::string Duct(std::string_view row, std::string_view name, std::string_view tail = "") {
  std::string line = std::string(row) + ",\"" + std::string(name) + "\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
  if (!tail.empty()) line = std::string(row) + ",\"" + std::string(name) + "\"," + std::string(tail);
  return line;
}

// Faults in a field are reported as finished text, while a bad row number is reported by message
// number; the cases below need both kinds.
StyleMessage Text(std::string t) { return MakeTextMessage(std::move(t)); }

// Reduces a list to its names, which is enough to check which records survived and in what order.
std::vector<std::string> Names(const auto& styles) {
  std::vector<std::string> n;
  for (const auto& s : styles) n.push_back(s.StyleName);
  return n;
}

TEST(DuctStartupReader, ConvertsEachRecordWithItsOwnUnits) {
  const auto r = ReadDuctStylesAtStartup(
      Fields({Duct("3", "C", "2, 32.81, 1.00, 4.00, 0.15, 101.325, 68.00, 40.00, 0, 0, 1, 0, 0, 1"),
              Duct("1", "A", "5, 10, 0.10, 2.5, 0.006, 14.69598, 20, 0, 4, 6, 2, 1, 3, 0"),
              Duct("2", "B")}),
      Units());
  EXPECT_TRUE(r.messages.empty());
  // Styles stay in the order of their records; the row numbers 3, 1, 2 do not sort them.
  ASSERT_EQ(Names(r.styles), (std::vector<std::string>{"C", "A", "B"}));
  const auto& c = r.styles[0];
  // Reading divides by the factor that writing multiplies by. The expected values are written as
  // the same divisions because EXPECT_DOUBLE_EQ allows a difference of only a few units in the
  // last place, which a rounded decimal could miss.
  EXPECT_DOUBLE_EQ(c.MaxVelocity, 32.81 / 3.28084);
  EXPECT_DOUBLE_EQ(c.MaxLoss, 1 / 9.80665);
  // Temperature needs an offset as well as a factor: (68 - 32) / 1.8 = 20.
  EXPECT_DOUBLE_EQ(c.Temperature, 20);
  EXPECT_DOUBLE_EQ(c.Humidity, 40);
  EXPECT_EQ(c.TempUnit, 1);
  const auto& a = r.styles[1];
  EXPECT_EQ(a.Material, 5);
  EXPECT_DOUBLE_EQ(a.MaxVelocity, 10 / 196.8504);
  EXPECT_DOUBLE_EQ(a.MaxLoss, 0.10 / 1.2);
  // The aspect limit is read as it stands, whatever the unit numbers say.
  EXPECT_DOUBLE_EQ(a.MaxAspect, 2.5);
  EXPECT_DOUBLE_EQ(a.Roughness, 0.006 / 0.039370079);
  EXPECT_DOUBLE_EQ(a.Pressure, 14.69598 / 0.145038);
  EXPECT_EQ(a.FlowUnit, 4);
  EXPECT_EQ(a.PressureUnit, 3);
}

// The expected names and messages are both compared in full, so a case with an empty message list
// also demands silence.
struct StartupCase {
  const char* what;
  FieldList fields;
  std::vector<std::string> names;
  std::vector<StyleMessage> messages;
};

TEST(DuctStartupReader, KeepsWhatItCanAndReportsTheRest) {
  // A row number below 1 costs only its own record, and reading goes on with the next. A field
  // that cannot be read ends the list there: the styles before it stay, the faulty one and all
  // later ones are dropped. In the short record 16 + 4 fields are present, indexes 0 to 19, so the
  // message names 20. An empty field where a row number belongs is a quiet end, not a fault.
  const StartupCase cases[] = {
      {"row 0 on the second record", Fields({Duct("1", "A"), Duct("0", "B"), Duct("3", "C")}),
       {"A", "C"}, {MakeMessage(1100)}},
      {"row below 0", Fields({Duct("-2", "A"), Duct("1", "B")}), {"B"}, {MakeMessage(1100)}},
      {"row that is no whole number passes", Fields({Duct("x", "A")}), {"A"}, {}},
      {"material 1.5 stops the list",
       Fields({Duct("1", "A"), Duct("2", "B", "1.5, 10, 1, 4, 0.15, 101.325, 20, 0, 0, 0, 0, 0, 0, 0"),
               Duct("3", "C")}),
       {"A"}, {Text("'1.5' is not a valid integer value")}},
      {"letters in a value",
       Fields({Duct("1", "A", "2, fast, 1, 4, 0.15, 101.325, 20, 0, 0, 0, 0, 0, 0, 0")}), {},
       {Text("'fast' is not a valid floating point value")}},
      {"record cut short",
       [] { auto f = Fields({Duct("1", "A"), "2,\"B\",2,10.00"}); return f; }(), {"A"},
       {Text("List index out of bounds (20)")}},
      {"empty 17th field ends the list", Fields({Duct("1", "A") + ",", Duct("2", "B")}), {"A"}, {}},
      {"empty first field", Fields({",1,2,3"}), {}, {}},
      {"material beyond the table", Fields({Duct("1", "A", "6, 10, 1, 4, 0.15, 101.325, 20, 0, 0, 0, 0, 0, 0, 0")}),
       {}, {Text("'6' is not a valid material")}},
      {"velocity unit beyond its group",
       Fields({Duct("1", "A"), Duct("2", "B", "2, 10, 1, 4, 0.15, 101.325, 20, 0, 0, 0, 3, 0, 0, 0")}),
       {"A"}, {Text("'3' is not a valid velocity unit")}},
      {"negative unit", Fields({Duct("1", "A", "2, 10, 1, 4, 0.15, 101.325, 20, 0, -1, 0, 0, 0, 0, 0")}),
       {}, {Text("'-1' is not a valid flow unit")}},
      {"temperature unit 2", Fields({Duct("1", "A", "2, 10, 1, 4, 0.15, 101.325, 20, 0, 0, 0, 0, 0, 0, 2")}),
       {}, {Text("'2' is not a valid temperature unit")}},
      {"pressure unit 5", Fields({Duct("1", "A", "2, 10, 1, 4, 0.15, 101.325, 20, 0, 0, 0, 0, 0, 5, 0")}),
       {}, {Text("'5' is not a valid pressure unit")}},
  };
  for (const auto& c : cases) {
    const auto r = ReadDuctStylesAtStartup(c.fields, Units());
    EXPECT_EQ(Names(r.styles), c.names) << c.what;
    EXPECT_EQ(r.messages, c.messages) << c.what;
  }
}

TEST(DiffuserStartupReader, TellsTheTwoFormsApartByTheFifthField) {
  // A fifth field of one UTF-16 unit is the old form's flow unit, and a longer one is the aspect
  // limit of the current form. The choice sets how far a skipped record reaches: counted in bytes,
  // the two-byte character would skip 9 fields instead of 8 and swallow the next row number. An
  // aspect limit of 3 also counts as the old form, so the ninth field, 0, is taken for the next
  // row and reported. Unlike a duct, an outlet whose row is no number is skipped.
  const StartupCase cases[] = {
      {"9, 8 and 9 fields",
       Fields({"1,\"A\",75.00,2.50,6.00,0,0,0,0", "2,\"B\",70.00,393.70,0,2,0,0",
               "3,\"C\",80.00,3.00,10.00,0,0,1,2"}),
       {"A", "B", "C"}, {}},
      {"row 0 skips a 9-field record", Fields({"0,\"A\",75.00,2.50,6.00,0,0,0,0", "1,\"B\",75,2,6.00,0,0,0,0"}),
       {"B"}, {MakeMessage(1105)}},
      {"row that is no number skips an 8-field record",
       Fields({"x,\"A\",75.00,2.50,0,0,0,0", "1,\"B\",75,2,6.00,0,0,0,0"}), {"B"}, {MakeMessage(1105)}},
      {"one-character aspect limit reads as the old form",
       Fields({"1,\"A\",75.00,2.50,3,0,0,0,0"}), {"A"}, {MakeMessage(1105)}},
      {"a one-character fifth field of two bytes is the old form: row 0 skips 8 fields",
       Fields({"0,\"A\",75.00,2.50,\xC3\xA9,0,0,0", "1,\"B\",75,2,6.00,0,0,0,0"}), {"B"}, {MakeMessage(1105)}},
      {"two characters of which one is not ASCII are the current form",
       Fields({"0,\"A\",75.00,2.50,\xC3\xA9\xC3\xA9,0,0,0,0", "1,\"B\",75,2,6.00,0,0,0,0"}), {"B"},
       {MakeMessage(1105)}},
      {"one character beyond U+FFFF takes two UTF-16 units: the current form",
       Fields({"0,\"A\",75.00,2.50,\xF0\x9F\x98\x80,0,0,0,0", "1,\"B\",75,2,6.00,0,0,0,0"}), {"B"},
       {MakeMessage(1105)}},
      {"last record lacks its last field", Fields({"1,\"A\",75,2,6.00,0,0,0,0", "2,\"B\",75,2,6.00,0,0,0"}),
       {"A"}, {Text("List index out of bounds (17)")}},
      {"letters as velocity", Fields({"1,\"A\",75,2,6.00,0,0,0,0", "2,\"B\",75,x,6.00,0,0,0,0", "3,\"C\",75,2,6.00,0,0,0,0"}),
       {"A"}, {Text("'x' is not a valid floating point value")}},
      {"area unit beyond its group", Fields({"1,\"A\",75,2,6.00,0,0,0,3"}), {}, {Text("'3' is not a valid area unit")}},
      {"length unit beyond its group in the old form", Fields({"1,\"A\",75,2,0,0,2,0"}), {},
       {Text("'2' is not a valid length unit")}},
      {"empty row field ends the list", Fields({"1,\"A\",75,2,6.00,0,0,0,0", ",1"}), {"A"}, {}},
  };
  for (const auto& c : cases) {
    const auto r = ReadDiffuserStylesAtStartup(c.fields, Units());
    EXPECT_EQ(Names(r.styles), c.names) << c.what;
    EXPECT_EQ(r.messages, c.messages) << c.what;
  }
  // The old form has no aspect limit, so the reader fills in 10. Its last four fields are the
  // flow, velocity, length and area units, here 0, 2, 1, 1.
  const auto r = ReadDiffuserStylesAtStartup(Fields({"2,\"B\",70.00,393.70,0,2,1,1"}), Units());
  ASSERT_EQ(r.styles.size(), 1u);
  EXPECT_DOUBLE_EQ(r.styles[0].MaxVelocity, 393.70 / 196.8504);
  EXPECT_DOUBLE_EQ(r.styles[0].MaxAspect, 10.0);
  EXPECT_EQ(r.styles[0].AreaUnit, 1);
}

// The legacy import counts the styles it carries over field by field, as
// the start-up will read them: whole records, however the lines hold them.
TEST(StyleRecordCounter, CountsTheStylesTheStartUpReads) {
  const std::string outlet9 = "1,\"A\",75.00,2.50,6.00,0,0,0,0", outlet8 = "2,\"B\",70.00,393.70,0,2,0,0";
  // The counts follow fields and not lines. In the split duct case the first line holds 16 + 3
  // fields and the second 13, which makes 32 fields and two styles.
  const struct {
    const char* what;
    bool outlets;
    FieldList fields;
    std::size_t styles;
  } cases[] = {
      {"one duct style a line", false, Fields({Duct("1", "A"), Duct("2", "B")}), 2},
      {"two duct styles on a line", false, Fields({Duct("1", "A") + "," + Duct("2", "B"), Duct("3", "C")}), 3},
      {"a duct style over two lines", false, Fields({Duct("1", "A") + ",2,\"B\",2", "10.00,1.00,4.00,0.15,101.325,20,0,0,0,0,0,0,0"}), 2},
      {"a last duct record cut short", false, Fields({Duct("1", "A"), "2,\"B\",2,10.00"}), 1},
      {"an empty row field ends the ducts", false, Fields({Duct("1", "A"), ",1", Duct("3", "C")}), 1},
      {"outlets of 9, 8 and 9 fields on one line", true, Fields({outlet9 + "," + outlet8 + "," + outlet9}), 3},
      {"an outlet list that ends before the fifth field", true, Fields({outlet9, "2,\"B\",70"}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter gets one field at a time and cannot look ahead, so an outlet's length is open
    // until its fifth field has arrived. It needs to be told beforehand which kind of list it
    // counts.
    StyleRecordCounter counter(c.outlets);
    for (const std::string& field : c.fields) counter.Add(field);
    EXPECT_EQ(counter.Records(), c.styles);
    // Running the real reader on the same fields ties the two together: a change to the record
    // rules in one of them alone fails here.
    const std::size_t read = c.outlets ? ReadDiffuserStylesAtStartup(c.fields, Units()).styles.size()
                                       : ReadDuctStylesAtStartup(c.fields, Units()).styles.size();
    EXPECT_EQ(read, c.styles) << "the start-up reads another number";
  }
}

// Names matter only where ok is true; a refused list is checked against the style that was there
// before.
struct ImportCase {
  const char* what;
  FieldList fields;
  bool ok;
  std::vector<std::string> names;
};

TEST(ImportReader, TakesAListOnlyWhenEveryRecordReads) {
  // Faults that the start-up skips or lets pass, such as row 0 or a row of letters, refuse the
  // whole list here. Row numbers need not rise or differ. A space between two records separates
  // them as a comma would, and the record split over two lines is whole because 5 + 11 = 16. An
  // empty row field ends the list quietly only after at least one record.
  const ImportCase duct[] = {
      {"rows out of order and repeated", Fields({Duct("2", "A"), Duct("1", "B"), Duct("1", "C")}), true,
       {"A", "B", "C"}},
      {"two records on one line", Fields({Duct("1", "A") + " " + Duct("2", "B")}), true, {"A", "B"}},
      {"a record split over two lines",
       Fields({"  1,\"A\",  2,  10.00,   1.00", "4.00, 0.15, 101.325, 20, 0, 0, 0, 0, 0, 0, 0", Duct("2", "B")}),
       true, {"A", "B"}},
      {"empty field where a later row belongs ends the list",
       Fields({Duct("1", "A") + ",", Duct("2", "B")}), true, {"A"}},
      {"row 0", Fields({Duct("1", "A"), Duct("0", "B")}), false, {}},
      {"row that is no number", Fields({Duct("x", "A")}), false, {}},
      {"bad field in the last record",
       Fields({Duct("1", "A"), Duct("2", "B", "2, 10, 1, 4, 0.15, 101.325, 20, 0, 0, 0, 0, 0, 0, 0.5")}),
       false, {}},
      {"last record short", Fields({Duct("1", "A"), "2,\"B\",2"}), false, {}},
      {"empty first field", Fields({",x"}), false, {}},
      {"no field", {}, false, {}},
      {"material beyond the table", Fields({Duct("1", "A", "9, 10, 1, 4, 0.15, 101.325, 20, 0, 0, 0, 0, 0, 0, 0")}),
       false, {}},
      {"an outlet file", Fields({"1,\"A\",75.00,2.50,10.00,0,0,0,0"}), false, {}},
  };
  for (const auto& c : duct) {
    // The list starts with one style so that both results show: success replaces it, and a refusal
    // must leave it untouched.
    DuctStyleList styles{test::StandardDuct()};
    EXPECT_EQ(ReadDuctStylesForImport(c.fields, Units(), kMaterialCount, styles), c.ok) << c.what;
    EXPECT_EQ(Names(styles), c.ok ? c.names : std::vector<std::string>{"Standard"}) << c.what;
  }
  // The fifth field needs care here: 6.00 reads as an aspect limit, yet 10 gets the list refused
  // although it is longer than one character. A duct file fails because its aspect limit, 4.00,
  // falls on the outlet's flow unit, which must be a whole number.
  const ImportCase outlet[] = {
      {"both forms", Fields({"1,\"A\",75.00,2.50,6.00,0,0,0,0", "2,\"B\",75.00,2.50,0,0,0,0"}), true,
       {"A", "B"}},
      {"aspect limit without a point misaligns the fields", Fields({"1,\"A\",75.00,2.50,10,0,0,0,0"}),
       false, {}},
      {"a duct file", Fields({Duct("1", "A")}), false, {}},
      {"fewer than five fields", Fields({"1,\"A\",75"}), false, {}},
      {"velocity unit beyond its group", Fields({"1,\"A\",75.00,2.50,6.00,0,3,0,0"}), false, {}},
      {"a one-character fifth field of two bytes is the old form's flow unit",
       Fields({"1,\"A\",75.00,2.50,\xC3\xA9,0,0,0"}), false, {}},
      {"a one-character fifth field of two bytes does not misalign an old record",
       Fields({"1,\"A\",75.00,2.50,0,0,0,0", "2,\"\xC3\xA9\",70.00,2.00,1,0,0,0"}), true,
       {"A", "\xC3\xA9"}},
  };
  for (const auto& c : outlet) {
    DiffuserStyleList styles{test::GrilleA()};
    EXPECT_EQ(ReadDiffuserStylesForImport(c.fields, Units(), styles), c.ok) << c.what;
    EXPECT_EQ(Names(styles), c.ok ? c.names : std::vector<std::string>{"Grille A"}) << c.what;
  }
}

// Names longer than 255 UTF-16 units are kept as their first characters and
// "…", 255 units in all, by both readers; a character beyond U+FFFF (two
// units) is never split, and a cut name reads back as it is.
TEST(StyleNames, LongNamesAreCutWithAMarkToTheLengthNamesAreKeptIn) {
  const std::string mark = "\xE2\x80\xA6";
  const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, two units
  const std::string ka = "\xE3\x81\x8B";         // U+304B, one unit of three bytes
  // With 253 letters the two-unit character would end at unit 255 and leave no room for the mark,
  // so it is dropped whole and the name ends up with 254 units. With 252 letters it ends at 254
  // and the mark is the 255th. The kana show that bytes do not count, and the name already cut
  // shows that a second reading adds no second mark.
  struct Case {
    const char* what;
    std::string name, kept;
  } const cases[] = {
      {"255 units", std::string(255, 'a'), std::string(255, 'a')},
      {"256 units", std::string(256, 'a'), std::string(254, 'a') + mark},
      {"a pair across the cut", std::string(253, 'a') + clef + "bb", std::string(253, 'a') + mark},
      {"a pair before the cut", std::string(252, 'a') + clef + "bb", std::string(252, 'a') + clef + mark},
      {"255 kana, 765 bytes", [&] { std::string k; for (int i = 0; i < 255; ++i) k += ka; return k; }(),
       [&] { std::string k; for (int i = 0; i < 255; ++i) k += ka; return k; }()},
      {"a cut name", std::string(254, 'a') + mark, std::string(254, 'a') + mark},
      {"a million units", std::string(1000000, 'W'), std::string(254, 'W') + mark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DuctStyleList imported;
    ASSERT_TRUE(ReadDuctStylesForImport(Fields({Duct("  1", c.name)}), Units(), kMaterialCount, imported));
    // Compared inside EXPECT_TRUE so that a failure prints the size and not a name that may be a
    // million characters long.
    EXPECT_TRUE(imported[0].StyleName == c.kept) << imported[0].StyleName.size() << " bytes";
    const auto started = ReadDiffuserStylesAtStartup(
        Fields({"  1,\"" + c.name + "\",  75.00,   2.50,   6.00, 0, 0, 0, 0"}), Units());
    ASSERT_EQ(started.styles.size(), 1u);
    EXPECT_TRUE(started.styles[0].StyleName == c.kept) << started.styles[0].StyleName.size() << " bytes";
  }
}

TEST(ParseWholeNumber, AcceptsSignAndDigitsOnly) {
  int v = 0;
  EXPECT_TRUE(ParseWholeNumber("-12", v));
  EXPECT_EQ(v, -12);
  EXPECT_TRUE(ParseWholeNumber("+3", v));
  EXPECT_EQ(v, 3);
  // Spaces, points, exponents and hex prefixes are refused, and so is a number too large for an
  // int. This strictness is what makes 1.5 a faulty material and 4.00 a faulty unit number.
  for (const char* bad : {"", "-", "1.0", "1e3", "0x1", " 1", "99999999999"}) {
    EXPECT_FALSE(ParseWholeNumber(bad, v)) << bad;
  }
}

}  // namespace
}  // namespace venmora
