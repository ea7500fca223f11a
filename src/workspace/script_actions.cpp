#include "workspace/script_actions.h"

#include <charconv>

namespace voxtrel {

namespace {

// The words are views into s, so the text behind it must outlive them.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// Succeeds only when the whole view is a number: "-5" passes, while "12x", "+5" and an empty view
// fail. After "12x" *out already holds 12, so its value means nothing on failure.
bool Int(std::string_view s, int* out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

ScriptParse ParseScript(std::string_view text) {
  ScriptParse parse;
  int line_number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') {
      if (end == text.size()) break;
      continue;
    }
    line = line.substr(first);
    const size_t space = line.find_first_of(" \t");
    const std::string_view verb = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    std::vector<std::string_view> args = Words(rest);
    ScriptAction a;
    a.line = line_number;
    // Input for the tool window: the same action with "tool" as its first word.
    if ((verb == "mouse" || verb == "mouse-up" || verb == "move" || verb == "key") && !args.empty() &&
        args[0] == "tool") {
      a.tool = true;
      args.erase(args.begin());
    }
    auto fail = [&](const std::string& why) {
      parse.error_line = line_number;
      parse.error = why;
      return parse;
    };
    using K = ScriptAction::Kind;
    if (verb == "screen" || verb == "mouse-up" || verb == "move") {
      a.kind = verb == "screen" ? K::kScreen : verb == "move" ? K::kMove : K::kMouseUp;
      if (args.size() != 2 || !Int(args[0], &a.a) || !Int(args[1], &a.b)) return fail(std::string(verb) + " needs two numbers");
    } else if (verb == "mouse") {
      a.kind = K::kMouse;
      if (args.size() != 3 ||
          (args[0] != "left" && args[0] != "right" && args[0] != "double" && args[0] != "shift-left") ||
          !Int(args[1], &a.a) || !Int(args[2], &a.b)) {
        return fail("mouse needs left|right|double|shift-left X Y");
      }
      a.word = args[0];
    } else if (verb == "command") {
      a.kind = K::kCommand;
      if (args.size() != 1 || !Int(args[0], &a.a) || a.a <= 0 || a.a > 65535) return fail("command needs a code");
    } else if (verb == "answer") {
      a.kind = K::kAnswer;
      if (args.size() != 1 || (args[0] != "yes" && args[0] != "no" && args[0] != "ok" && args[0] != "cancel")) {
        return fail("answer needs yes|no|ok|cancel");
      }
      a.word = args[0];
    } else if (verb == "open" || verb == "drop" || verb == "answer-file" || verb == "answer-text" || verb == "dump") {
      a.kind = verb == "open"          ? K::kOpen
               : verb == "drop"        ? K::kDrop
               : verb == "answer-file" ? K::kAnswerFile
               : verb == "dump"        ? K::kDump
                                       : K::kAnswerText;
      a.text = std::string(rest);
      if (a.kind != K::kAnswerText && a.text.empty()) return fail(std::string(verb) + " needs a path");
    } else if (verb == "key") {
      a.kind = K::kKey;
      if (args.size() != 1) return fail("key needs a name");
      a.word = args[0];
    } else if (verb == "wait") {
      a.kind = K::kWait;
      if (args.size() != 1 || !Int(args[0], &a.a) || a.a < 0) return fail("wait needs milliseconds");
    } else if (verb == "wait-mode") {
      // Waits until the window is in the given mode (a recording or playback has ended, say), at most the
      // given milliseconds; a script that must not depend on the machine's speed waits this way.
      a.kind = K::kWaitMode;
      if (args.size() != 2 || !Int(args[0], &a.a) || !Int(args[1], &a.b) || a.b < 0) {
        return fail("wait-mode needs a mode and milliseconds");
      }
    } else if (verb == "save-image") {
      a.kind = K::kSaveImage;
      const size_t gap = rest.find_first_of(" \t");
      if (gap == std::string_view::npos) return fail("save-image needs main|window|tool PATH");
      a.word = std::string(rest.substr(0, gap));
      a.text = std::string(rest.substr(gap + 1));
      if ((a.word != "main" && a.word != "window" && a.word != "tool") || a.text.empty()) {
        return fail("save-image needs main|window|tool PATH");
      }
    } else if (verb == "quit") {
      a.kind = K::kQuit;
    } else {
      return fail("unknown action '" + std::string(verb) + "'");
    }
    parse.actions.push_back(std::move(a));
    if (end == text.size()) break;
  }
  return parse;
}

}  // namespace voxtrel
