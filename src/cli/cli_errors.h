#pragma once
// The two forms every batch command's errors take on stderr.

#include <ostream>
#include <string_view>

#include "cli/cli_command.h"

namespace voxtrel::cli {

// "voxtrel-cli COMMAND: WHY" and the command's usage line; returns kExitUsage.
int PrintUsage(std::ostream& err, std::string_view command, std::string_view usage, std::string_view why);

// The program's own message on a line, then "voxtrel-cli COMMAND: EXPLANATION" ("voxtrel-cli: ..." when
// `command` is empty); returns `code`.
int PrintRefusal(std::ostream& err, std::string_view command, std::string_view message,
                 std::string_view explanation, int code = kExitRefused);

}  // namespace voxtrel::cli
