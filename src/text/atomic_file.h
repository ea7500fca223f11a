#pragma once
// Writing a file so that the old one survives any failure: the bytes go to a new file in the same folder,
// which is flushed to the disk and then renamed over the target. Until the rename the target is untouched;
// on any failure the new file is removed and the cause is reported (a full disk, a missing permission, a
// name that cannot be a file), so that the user is told what went wrong and nothing is lost.
//
// The new file takes the permission bits of the file it replaces (a new name gets 0666 less the umask). A
// target that is a symbolic link is resolved: the file it points to is replaced and the link stays.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace voxtrel {

enum class FileWriteError {
  kNone,
  kDiskFull,        // ENOSPC, EDQUOT, EFBIG
  kNoPermission,    // EACCES, EPERM, EROFS
  kBadName,         // the folder does not exist, the name is too long, or names a folder
  kNotRegularFile,  // the target exists and is a device, pipe or socket
  kIo,              // any other failure of the system
};

struct FileWriteResult {
  FileWriteError error = FileWriteError::kNone;
  int errno_value = 0;
  bool ok() const { return error == FileWriteError::kNone; }
};

FileWriteError ClassifyWriteErrno(int errno_value);

// What the user is told for a failure that is not about the name (empty for kNone, kBadName and
// kNotRegularFile, where each caller keeps its own message about the name).
std::string_view FileWriteErrorText(FileWriteError error);

class AtomicFileWriter {
 public:
  // Creates the new file beside `target`; a failure is kept and reported by Commit.
  explicit AtomicFileWriter(const std::string& target);
  // Removes the new file unless Commit succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Appends bytes; false once anything has failed (later writes do nothing).
  bool Write(const void* data, size_t bytes);
  bool Write(std::span<const uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
  // Flushes the new file to the disk and renames it over the target.
  FileWriteResult Commit();

 private:
  void Fail(int errno_value);
  void Discard();

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  FileWriteResult status_;
  bool committed_ = false;
};

// The whole file in one call.
FileWriteResult WriteFileAtomically(const std::string& target, std::span<const uint8_t> bytes);
FileWriteResult WriteFileAtomically(const std::string& target, std::string_view bytes);

// Tests make writes fail as a full disk would: the function replaces write(2) for every AtomicFileWriter
// (null restores it).
using FileWriteFunction = ssize_t (*)(int fd, const void* data, size_t bytes);
void SetFileWriteFunctionForTesting(FileWriteFunction write_function);

}  // namespace voxtrel
