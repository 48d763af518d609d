// Any bytes as a settings file: parsing, every query and the writes must
// neither crash nor read out of bounds, and what a write stores must read
// back from the file it produces.

#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace venmora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IniDocument doc = IniDocument::Parse(bytes);

  std::size_t keys = 0;
  for (const std::string& section : doc.ReadSections()) {
    for (const auto& [key, value] : doc.ReadSectionValues(section)) {
      ++keys;
      int n;
      ParseIniInteger(value, n);
      doc.ReadString(section, key, "");
    }
  }
  (void)keys;

  // A value made of the input itself must come back as one value (blanks
  // at its ends are not kept, and line breaks become blanks).
  const std::string value(bytes.substr(0, 64));
  doc.WriteString("Settings", "CfgPath", value);
  doc.ReplaceSection("Venmora_Duct.cfg", {{"0", "  1,\"A\""}, {"1", value}});
  const IniDocument again = IniDocument::Parse(doc.Serialize());
  Check(again.ReadSectionValues("venmora_duct.cfg").size() == 2);
  Check(again.ReadString("VENMORA_DUCT.CFG", "0", "") == "1,\"A\"");
  if (IsValidUtf8(value)) {
    std::string expected = value;
    for (char& c : expected) {
      if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    const auto first = expected.find_first_not_of(" \t");
    const auto last = expected.find_last_not_of(" \t");
    expected = first == std::string::npos ? "" : expected.substr(first, last - first + 1);
    Check(again.ReadString("settings", "cfgpath", "?") == expected);
    Check(again.ReadString("Venmora_Duct.cfg", "1", "?") == expected);
  }
  doc.EraseSection("Venmora_Duct.cfg");
  Check(!IniDocument::Parse(doc.Serialize()).SectionExists("Venmora_Duct.cfg"));
  return 0;
}
