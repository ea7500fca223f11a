#pragma once
// The label and IPA-file commands as they change the workspace. 40078 opens an IPA file: the window asks
// for the file and reads its bytes; OpenIpaFile moves an accepted file in as a sound-file open does, with
// its items shown in the top band and no labels (the label file belongs to a WAV file only).

#include <cstdint>
#include <span>
#include <string>

#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

// What the user is told about parts of an IPA file that were not taken.
inline constexpr char kIpaSamplesDropped[] = "文件太长，只调入了前面的部分";
inline constexpr char kIpaItemsDropped[] = "国际音标超过80个，多出的没有调入";
inline constexpr char kIpaItemCut[] = "文件末尾的国际音标不完整，没有调入";
inline constexpr char kIpaTrailerRefused[] = "文件中的音高数据不对，没有调入";

// The file's bytes as read (the window says kNoIpaFile when it cannot read them). A file that is not a
// RIFF file changes nothing and says nothing; a bad rate is refused with a message; otherwise the signal,
// the pitch curve and the items replace what was loaded.
WorkspaceChange OpenIpaFile(Workspace& ws, const std::string& path, std::span<const uint8_t> bytes);

}  // namespace voxtrel
