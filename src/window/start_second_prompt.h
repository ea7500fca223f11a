#pragma once
// The prompt DIALOG4 (" 选择所需的地点"): the second to start at, the field showing the signal's length in
// whole seconds. The start of a long file and command 40027 both ask it.

#include <cstdint>
#include <optional>
#include <string>

namespace voxtrel {

class Dialogs;

// The text of the field when the prompt was confirmed; nothing when it was closed otherwise.
std::optional<std::string> AskStartSecond(Dialogs& dialogs, int64_t max_seconds);

}  // namespace voxtrel
