#pragma once
// The list of the files the user opened or saved last, newest first, as the file menu offers them
// ("最近打开的文件"), kept between runs in a plain UTF-8 text file of the user's config folder, one path per
// line (text/config_directory.h). And the folder the file dialogs opened in last, kept beside it.
//
// Paths are kept absolute and normalised ("a/../b.wav" is "b.wav" in its folder), each once; a path that
// a line cannot hold (a line break in it) is not kept. Every change reads the file again before it writes
// it (atomically), so that two windows open at once lose none of each other's files beyond the cap.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/atomic_file.h"
#include "workspace/command_codes.h"

namespace voxtrel {

inline constexpr size_t kMaxRecentFiles = 8;
// A list file longer than this is not ours to read (eight paths are a few kilobytes at most).
inline constexpr size_t kMaxRecentFilesBytes = 64 * 1024;
inline constexpr char kRecentFilesName[] = "recent-files";
inline constexpr char kLastFolderName[] = "last-folder";

// The menu items of the list, slot i showing the i-th newest file.
inline constexpr CommandCode kRecentFileItems[kMaxRecentFiles] = {kRecentFile1, kRecentFile2, kRecentFile3,
                                                                  kRecentFile4, kRecentFile5, kRecentFile6,
                                                                  kRecentFile7, kRecentFile8};
// The slot of a recent-file item, or -1 for any other command.
int RecentFileSlot(CommandCode code);

// Told when a file chosen from the list is no longer there; it leaves the list.
inline constexpr char kRecentFileMissing[] = "找不到文件“%s”，已把它从“最近打开的文件”中删去。";
std::string RecentFileMissingText(const std::string& path);

// The absolute, normalised form of `path` as the list keeps it (relative to the current folder); empty when
// a line cannot hold it.
std::string RecentFileKey(const std::string& path);

// The list in a file's text: one path per line ("\r\n" taken too), empty lines and repeats passed over,
// at most kMaxRecentFiles.
std::vector<std::string> ParseRecentFiles(std::string_view text);
std::string RecentFilesText(std::span<const std::string> paths);
// `paths` with `path` first and not again further down, cut to kMaxRecentFiles.
std::vector<std::string> WithFileOnTop(std::vector<std::string> paths, const std::string& path);
std::vector<std::string> WithoutFile(std::vector<std::string> paths, const std::string& path);

class RecentFiles {
 public:
  // store: the list file; empty keeps the list for this run only.
  explicit RecentFiles(std::string store = {});

  // Reads the list file (missing or unreadable: the list is empty).
  void Load();
  const std::vector<std::string>& paths() const { return paths_; }
  const std::string& store() const { return store_; }

  // The file on top of the list (made absolute); Put keeps the paths in the order given, the first on top.
  FileWriteResult Add(const std::string& path);
  FileWriteResult Put(std::span<const std::string> paths_first_on_top);
  FileWriteResult Remove(const std::string& path);

 private:
  FileWriteResult Store();

  std::string store_;
  std::vector<std::string> paths_;
};

// The folder kept in `store` when it is still a folder, else empty.
std::string LoadLastFolder(const std::string& store);
// Keeps the folder of `chosen_file` in `store` (nothing is written when it is the one kept already).
FileWriteResult SaveLastFolder(const std::string& store, const std::string& chosen_file);

}  // namespace voxtrel
