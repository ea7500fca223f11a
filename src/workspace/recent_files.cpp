#include "workspace/recent_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text/regular_file.h"

namespace voxtrel {

namespace fs = std::filesystem;

int RecentFileSlot(CommandCode code) {
  for (size_t i = 0; i < kMaxRecentFiles; ++i) {
    if (kRecentFileItems[i] == code) return static_cast<int>(i);
  }
  return -1;
}

std::string RecentFileMissingText(const std::string& path) {
  const std::string_view pattern = kRecentFileMissing;
  const size_t at = pattern.find("%s");
  return std::string(pattern.substr(0, at)) + path + std::string(pattern.substr(at + 2));
}

std::string RecentFileKey(const std::string& path) {
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return {};
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(path), error);
  if (error) return {};
  return absolute.lexically_normal().string();
}

std::vector<std::string> ParseRecentFiles(std::string_view text) {
  std::vector<std::string> paths;
  size_t pos = 0;
  while (pos < text.size() && paths.size() < kMaxRecentFiles) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string path(line);
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  }
  return paths;
}

std::string RecentFilesText(std::span<const std::string> paths) {
  std::string text;
  for (const std::string& path : paths) text += path + "\n";
  return text;
}

std::vector<std::string> WithFileOnTop(std::vector<std::string> paths, const std::string& path) {
  paths = WithoutFile(std::move(paths), path);
  paths.insert(paths.begin(), path);
  if (paths.size() > kMaxRecentFiles) paths.resize(kMaxRecentFiles);
  return paths;
}

std::vector<std::string> WithoutFile(std::vector<std::string> paths, const std::string& path) {
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
  return paths;
}

RecentFiles::RecentFiles(std::string store) : store_(std::move(store)) {}

void RecentFiles::Load() {
  if (store_.empty()) return;
  const RegularFileText text = ReadRegularFile(store_, kMaxRecentFilesBytes);
  paths_ = text.bytes ? ParseRecentFiles(*text.bytes) : std::vector<std::string>{};
}

FileWriteResult RecentFiles::Add(const std::string& path) { return Put(std::span<const std::string>(&path, 1)); }

FileWriteResult RecentFiles::Put(std::span<const std::string> paths_first_on_top) {
  Load();
  for (size_t i = paths_first_on_top.size(); i-- > 0;) {
    const std::string key = RecentFileKey(paths_first_on_top[i]);
    if (!key.empty()) paths_ = WithFileOnTop(std::move(paths_), key);
  }
  return Store();
}

FileWriteResult RecentFiles::Remove(const std::string& path) {
  Load();
  paths_ = WithoutFile(std::move(paths_), path);
  return Store();
}

FileWriteResult RecentFiles::Store() {
  if (store_.empty()) return {};
  std::error_code error;
  fs::create_directories(fs::path(store_).parent_path(), error);
  return WriteFileAtomically(store_, RecentFilesText(paths_));
}

std::string LoadLastFolder(const std::string& store) {
  if (store.empty()) return {};
  const RegularFileText text = ReadRegularFile(store, kMaxRecentFilesBytes);
  if (!text.bytes) return {};
  const std::vector<std::string> lines = ParseRecentFiles(*text.bytes);
  std::error_code error;
  if (lines.empty() || !fs::is_directory(lines.front(), error)) return {};
  return lines.front();
}

FileWriteResult SaveLastFolder(const std::string& store, const std::string& chosen_file) {
  if (store.empty()) return {};
  const std::string key = RecentFileKey(chosen_file);
  if (key.empty()) return {};
  const std::string folder = fs::path(key).parent_path().string();
  if (folder.empty() || LoadLastFolder(store) == folder) return {};
  std::error_code error;
  fs::create_directories(fs::path(store).parent_path(), error);
  return WriteFileAtomically(store, folder + "\n");
}

}  // namespace voxtrel
