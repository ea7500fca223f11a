#pragma once
// The modal number prompts: AskInteger (form DIALOGR, "输入所需整数") and AskRangeChoice (form DIALOGN,
// "确定段调域的高、低值 "), each showing the lines it is given above one edit field. OK takes the edit text
// as an unsigned integer, 0 when it is no number; the prompts have no other button, so nothing comes back
// only when no answer was given at all (a script that ran out of answers, a dialog closed by the system).

#include <optional>
#include <string>
#include <vector>

namespace voxtrel {

class Dialogs;

inline constexpr char kIntegerPromptForm[] = "DIALOGR";
inline constexpr char kRangeChoiceForm[] = "DIALOGN";

// Digits only (blanks around them allowed) that fit in 32 bits; anything else is 0.
unsigned PromptInteger(const std::string& text);

std::optional<unsigned> AskInteger(Dialogs& dialogs, const std::vector<std::string>& lines);
std::optional<unsigned> AskRangeChoice(Dialogs& dialogs, const std::vector<std::string>& lines);

}  // namespace voxtrel
