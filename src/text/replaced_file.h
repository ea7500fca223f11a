#pragma once
// Writing a file so that nothing is lost on the way: the new contents go to a fresh file beside the target,
// which is renamed over it only once it has been written and flushed whole. A failed write leaves the old
// file as it was and no half-written file behind.

#include <functional>
#include <string>
#include <string_view>

namespace voxtrel {

// Calls write(temporary_path) with a new, empty file in the target's folder; when it returns true, gives
// that file the permissions a newly created file gets (0666 less the umask) and renames it over `path`.
// Returns whether `path` now holds the new contents.
bool WriteReplacing(const std::string& path, const std::function<bool(const std::string& temporary)>& write);

// The same for contents held in memory.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace voxtrel
