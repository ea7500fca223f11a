#include "text/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace voxtrel {

namespace {

std::atomic<FileWriteFunction> g_write_function{nullptr};

ssize_t WriteSome(int fd, const void* data, size_t bytes) {
  const FileWriteFunction f = g_write_function.load();
  return f ? f(fd, data, bytes) : ::write(fd, data, bytes);
}

constexpr mode_t kNewFileMode = 0666;  // less the umask, as any new file
constexpr int kNameAttempts = 100;

// The file a link points to is replaced, not the link.
std::string ResolvedTarget(const std::string& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char resolved[PATH_MAX];
  return ::realpath(target.c_str(), resolved) ? std::string(resolved) : target;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is durable only once the folder is on the disk too; a folder that cannot be synced (some
// network file systems) leaves the rename done, so this is best effort.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileWriteError ClassifyWriteErrno(int e) {
  switch (e) {
    case 0: return FileWriteError::kNone;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileWriteError::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return FileWriteError::kNoPermission;
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return FileWriteError::kBadName;
    default: return FileWriteError::kIo;
  }
}

std::string_view FileWriteErrorText(FileWriteError error) {
  switch (error) {
    case FileWriteError::kDiskFull: return "磁盘已满，文件没有写成，原有的文件没有改动";
    case FileWriteError::kNoPermission: return "没有写这个文件夹或文件的权限，文件没有写成，原有的文件没有改动";
    case FileWriteError::kIo: return "写文件出错，文件没有写成，原有的文件没有改动";
    case FileWriteError::kNone:
    case FileWriteError::kBadName:
    case FileWriteError::kNotRegularFile: return {};
  }
  return {};
}

AtomicFileWriter::AtomicFileWriter(const std::string& target) : target_(ResolvedTarget(target)) {
  if (target_.empty() || target_.back() == '/') {
    status_ = {FileWriteError::kBadName, EISDIR};
    return;
  }
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    status_ = {FileWriteError::kBadName, EISDIR};
    return;
  }
  // A rename over a device or a pipe would replace it with a plain file: such a name is refused.
  if (exists && !S_ISREG(existing.st_mode)) {
    status_ = {FileWriteError::kNotRegularFile, 0};
    return;
  }
  const std::string folder = FolderOf(target_);
  const std::string base = target_.substr(target_.rfind('/') == std::string::npos ? 0 : target_.rfind('/') + 1);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // Hidden, so that a file dialog open meanwhile does not offer it.
    temporary_ = folder + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int e = errno;
    temporary_.clear();
    Fail(e);
    return;
  }
  if (exists) {
    // The replacement keeps what the old file allowed; an owner that cannot be kept (not root) stays ours.
    if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0) { /* keeps our own owner */ }
    ::fchmod(fd_, existing.st_mode & 07777);
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!committed_) Discard();
}

void AtomicFileWriter::Fail(int errno_value) {
  if (!status_.ok()) return;
  status_.errno_value = errno_value;
  status_.error = ClassifyWriteErrno(errno_value);
  if (status_.error == FileWriteError::kNone) status_.error = FileWriteError::kIo;
}

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool AtomicFileWriter::Write(const void* data, size_t bytes) {
  if (!status_.ok() || fd_ < 0) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  while (bytes > 0) {
    const ssize_t n = WriteSome(fd_, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without an error is a full disk as far as this file is concerned.
      Fail(n < 0 ? errno : ENOSPC);
      return false;
    }
    p += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

FileWriteResult AtomicFileWriter::Commit() {
  if (committed_) return status_;
  if (status_.ok() && fd_ >= 0) {
    // Some file systems report a full disk only here.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail(errno);
  }
  if (status_.ok() && ::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  if (!status_.ok()) {
    Discard();
    return status_;
  }
  temporary_.clear();
  committed_ = true;
  SyncFolder(FolderOf(target_));
  return status_;
}

FileWriteResult WriteFileAtomically(const std::string& target, std::span<const uint8_t> bytes) {
  AtomicFileWriter writer(target);
  writer.Write(bytes);
  return writer.Commit();
}

FileWriteResult WriteFileAtomically(const std::string& target, std::string_view bytes) {
  AtomicFileWriter writer(target);
  writer.Write(bytes.data(), bytes.size());
  return writer.Commit();
}

void SetFileWriteFunctionForTesting(FileWriteFunction write_function) { g_write_function = write_function; }

}  // namespace voxtrel
