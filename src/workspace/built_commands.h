#pragma once
// The commands this build carries out. A command of the menu table that is not listed here has no handler
// yet: it stays grayed whatever the enabling rules say, and choosing it (from a script) does nothing. When
// the code of a command lands, its handler is registered by the main window and its code is added here;
// a test checks that the two agree.

#include <span>

#include "workspace/command_table.h"

namespace voxtrel {

std::span<const CommandCode> BuiltCommands();  // ascending
bool IsBuilt(CommandCode code);

}  // namespace voxtrel
