#pragma once
// Sets the process's legacy code page for one scope and puts the one before
// back when the scope ends, also when an ASSERT leaves the test early, so no
// later test in the same binary reads files in a code page it did not choose.

#include "platform/text_file.h"

namespace venmora::test {

class CodePageScope {
 public:
  explicit CodePageScope(LegacyCodePage codePage) : before_(CurrentLegacyCodePage()) {
    SetLegacyCodePage(codePage);
  }
  ~CodePageScope() { SetLegacyCodePage(before_); }
  CodePageScope(const CodePageScope &) = delete;
  CodePageScope &operator=(const CodePageScope &) = delete;

 private:
  LegacyCodePage before_;
};

}  // namespace venmora::test
