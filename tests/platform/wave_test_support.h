#pragma once
// Shared by the wave device tests: a Qt application for the devices' timers and queued calls, environment
// settings undone at the end of a test, and temporary WAV files.

#include <QCoreApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace voxtrel::testing {

inline QCoreApplication& TestApp() {
  static int argc = 1;
  static char name[] = "wave_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) static QCoreApplication app(argc, argv);
  return *QCoreApplication::instance();
}

class ScopedEnv {
 public:
  ~ScopedEnv() {
    for (const auto& [name, old] : saved_) {
      if (old) setenv(name.c_str(), old->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const std::string& value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

inline std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("voxtrel_" + std::to_string(getpid()) + "_" + name);
}

}  // namespace voxtrel::testing
