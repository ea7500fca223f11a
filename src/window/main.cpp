// The Voxtrel desktop program.
//
//   voxtrel [--screen WxH] [FILE.wav …]    the main window (on the first FILE when given; the others go on
//                                          top of the recent files)
//   voxtrel [--screen WxH] --script FILE [FILE.wav …]
//                                          the main window driven by a script (off screen when there is
//                                          no display); the exit code is the script's
// VOXTREL_SCREEN=WxH does what --screen does (off screen, without either, the screen is 1280 × 1024);
// VOXTREL_DATA_DIR names the data directory (start picture, menu table, help pages, shipped texts;
// text/data_directory.h says where it is looked for otherwise). The recent files and the last folder of the
// file dialogs are kept in the user's config folder (text/config_directory.h).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/main_window.h"
#include "workspace/script_actions.h"
#include "window/script_runner_qt.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/help_viewer.h"
#include "platform/qt_translation.h"
#include "text/config_directory.h"
#include "text/data_directory.h"
#include "text/regular_file.h"

namespace {

struct Size {
  int width = 0, height = 0;
};

std::optional<Size> ParseScreen(const char* text) {
  if (!text || !*text) return std::nullopt;
  int w = 0, h = 0;
  char extra = 0;
  if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > 32767 || h > 32767) {
    return std::nullopt;
  }
  return Size{w, h};
}

// The screen a window off screen is laid out for.
const QSize kOffScreenSize(1280, 1024);

int Usage() {
  std::fprintf(stderr,
               "usage: voxtrel [--screen WxH] [FILE.wav ...]\n"
               "       voxtrel [--screen WxH] --script FILE [FILE.wav ...]\n");
  return 1;
}

bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;  // the user chose a platform (offscreen, xcb on Xvfb, …)
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// The files named after the first go on the recent list when they are there; a name that is not is said
// and left off, so that the list offers no file that was never there.
std::vector<std::string> FilesForRecentList(const std::vector<std::string>& named) {
  std::vector<std::string> kept;
  for (size_t i = 1; i < named.size(); ++i) {
    if (QFileInfo(QString::fromStdString(named[i])).isFile()) {
      kept.push_back(named[i]);
    } else {
      std::fprintf(stderr, "voxtrel: %s: no such file (not put on the recent files)\n", named[i].c_str());
    }
  }
  return kept;
}

// The first file opens; the others are on the list below it.
void OpenNamedFiles(voxtrel::MainWindow& window, const std::vector<std::string>& named) {
  window.PutOnRecentList(FilesForRecentList(named));
  if (!named.empty()) window.OpenFileAtStart(named.front());
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Size> screen = ParseScreen(std::getenv("VOXTREL_SCREEN"));
  const char* script_path = nullptr;
  std::vector<std::string> sound_paths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) {
      screen = ParseScreen(argv[++i]);
      if (!screen) return Usage();
    } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
      script_path = argv[++i];
    } else if (argv[i][0] == '-' && argv[i][1] != 0) {
      return Usage();
    } else {
      sound_paths.push_back(argv[i]);
    }
  }

  if (!HasDisplay()) {
    if (!script_path) {
      std::fprintf(stderr,
                   "voxtrel: there is no display here, so the window cannot be shown.\n"
                   "Run it on a virtual screen:   xvfb-run -s '-screen 0 1280x1024x24' %s [FILE.wav]\n"
                   "or drive it without a screen: %s --script FILE\n",
                   argv[0], argv[0]);
      return 1;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }

  QApplication app(argc, argv);
  voxtrel::InstallFontSubstitutions();
  voxtrel::InstallQtTranslation();  // Qt's buttons in Chinese; English ones when the translation is missing

  voxtrel::StartOptions options;
  options.data_directory = voxtrel::FindDataDirectory();
  options.config_directory = voxtrel::UserConfigDirectory();
  voxtrel::SetHelpDirectory(options.data_directory + "/help");
  if (!screen) {
    // Off screen there is no real screen to measure (the offscreen platform reports 800 × 600, which would
    // greet every script with the resolution warning): the program takes the screen it was designed for.
    const bool off_screen = QGuiApplication::platformName() == QStringLiteral("offscreen");
    const QSize size = !off_screen && QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size()
                                                                      : kOffScreenSize;
    screen = Size{size.width(), size.height()};
  }

  if (script_path) {
    const voxtrel::RegularFileText text = voxtrel::ReadRegularFile(script_path, voxtrel::kMaxScriptBytes);
    if (text.too_large) {
      std::fprintf(stderr, "voxtrel: the script %s is longer than %zu bytes\n", script_path, voxtrel::kMaxScriptBytes);
      return 1;
    }
    if (!text.bytes) {
      std::fprintf(stderr, "voxtrel: cannot read the script %s (not a readable regular file)\n", script_path);
      return 1;
    }
    const voxtrel::ScriptParse script = voxtrel::ParseScript(*text.bytes);
    // Nothing runs, not even the start with its file, when a line is not an action.
    if (script.error_line != 0) {
      std::fprintf(stderr, "voxtrel: script line %d: %s (nothing was run)\n", script.error_line, script.error.c_str());
      return 2;
    }
    voxtrel::ScriptedDialogs dialogs;
    voxtrel::MainWindow window(options, &dialogs);
    voxtrel::ScriptRunner runner(&window, &dialogs);
    // Messages of the start (a small screen) are reported as line 0.
    dialogs.SetReporter([](const std::string& line, void*) { std::printf("line 0: %s\n", line.c_str()); }, nullptr);
    window.Start(screen->width, screen->height);
    window.show();
    OpenNamedFiles(window, sound_paths);
    const int code = runner.Run(script);
    std::fflush(stdout);
    return code;
  }

  const std::string folder_store =
      options.config_directory.empty() ? std::string() : options.config_directory + "/" + voxtrel::kLastFolderName;
  voxtrel::QtDialogs dialogs(nullptr);
  voxtrel::MainWindow window(options, &dialogs);
  dialogs = voxtrel::QtDialogs(&window, folder_store);
  window.Start(screen->width, screen->height);
  window.showMaximized();
  OpenNamedFiles(window, sound_paths);
  return app.exec();
}
