/*
 * Passes the prompt's answer back as raw text: nothing here parses it or checks it against
 * max_seconds, which only fills the field.
 */
#include "window/start_second_prompt.h"

#include "platform/dialogs.h"
#include "sound/sound_file_messages.h"

namespace voxtrel {

std::optional<std::string> AskStartSecond(Dialogs& dialogs, int64_t max_seconds) {
  const TextPromptRequest prompt{"DIALOG4", std::string(sound_text::kStartDialogTitle),
                                 std::string(sound_text::kStartDialogLabel), std::to_string(max_seconds)};
  return dialogs.PromptText(prompt);
}

}  // namespace voxtrel
