/*
 * Asks for a number through a text prompt and converts the reply. Both prompts share one path and
 * differ only in the form name they pass on.
 */
#include "platform/number_prompts.h"

#include <cstdint>
#include <limits>

#include "platform/dialogs.h"

namespace voxtrel {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// A dismissed prompt gives nothing, while a confirmed but unusable text gives 0, so callers can
// tell the two apart but cannot tell a typed 0 from bad input.
std::optional<unsigned> Ask(Dialogs& dialogs, const char* form, const std::vector<std::string>& lines) {
  const std::optional<std::string> text = dialogs.PromptText({form, "", Joined(lines), ""});
  if (!text) return std::nullopt;
  return PromptInteger(*text);
}

}  // namespace

unsigned PromptInteger(const std::string& text) {
  size_t i = 0, end = text.size();
  while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
  while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  if (i == end) return 0;
  uint64_t value = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    // Checked after every digit, so the 64-bit value cannot overflow however long the text is.
    // 4294967295 is accepted and 4294967296 gives 0.
    if (value > std::numeric_limits<unsigned>::max()) return 0;
  }
  return static_cast<unsigned>(value);
}

std::optional<unsigned> AskInteger(Dialogs& dialogs, const std::vector<std::string>& lines) {
  return Ask(dialogs, kIntegerPromptForm, lines);
}

std::optional<unsigned> AskRangeChoice(Dialogs& dialogs, const std::vector<std::string>& lines) {
  return Ask(dialogs, kRangeChoiceForm, lines);
}

}  // namespace voxtrel
