// The script parser on arbitrary text: it stops at the first bad line and names it; every action it kept
// lies on an earlier line, in order, with the values its kind allows.
#include <string_view>

#include "workspace/script_actions.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  using K = ScriptAction::Kind;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ScriptParse parse = ParseScript(text);
  FUZZ_CHECK((parse.error_line == 0) == parse.error.empty());
  int last_line = 0;
  for (const ScriptAction& a : parse.actions) {
    FUZZ_CHECK(a.line > last_line);
    last_line = a.line;
    if (a.kind == K::kCommand) FUZZ_CHECK(a.a > 0 && a.a <= 65535);
    if (a.kind == K::kWait) FUZZ_CHECK(a.a >= 0);
    if (a.kind == K::kWaitMode) FUZZ_CHECK(a.b >= 0);
    if (a.kind == K::kOpen || a.kind == K::kDrop || a.kind == K::kAnswerFile || a.kind == K::kDump ||
        a.kind == K::kSaveImage)
      FUZZ_CHECK(!a.text.empty());
    if (a.kind == K::kSaveImage) FUZZ_CHECK(a.word == "main" || a.word == "window" || a.word == "tool");
    if (a.kind == K::kMouse)
      FUZZ_CHECK(a.word == "left" || a.word == "right" || a.word == "double" || a.word == "shift-left");
  }
  if (parse.error_line != 0) FUZZ_CHECK(parse.error_line > last_line);
  return 0;
}
