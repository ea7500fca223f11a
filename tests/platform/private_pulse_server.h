/*
 * Starts a separate sound server process in its own temporary directory and ends it on request or
 * on destruction. The constructor returns only once the server answers, has exited or has used up
 * its tries, so ready() has to be checked before server() is handed to a client.
 */
#pragma once
// A private PulseAudio server of a test's own, for tests that kill it (the shared one of
// scripts/test-services.sh must stay up for the others).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace voxtrel::testing {

// pulseaudio with a null sink and its monitor as the microphone, as scripts/test-services.sh starts it.
class PrivatePulseServer {
 public:
  PrivatePulseServer() {
    // Without both programs nothing is created, and ready() stays false.
    if (std::system("command -v pulseaudio >/dev/null 2>&1 && command -v pactl >/dev/null 2>&1") != 0) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "voxtrel-pulse-lost-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string.
    dir_ = mkdtemp(tmpl.data());
    std::filesystem::create_directories(dir_ + "/runtime");
    std::filesystem::create_directories(dir_ + "/home");
    std::filesystem::permissions(dir_ + "/runtime", std::filesystem::perms::owner_all);
    socket_ = dir_ + "/runtime/native";
    pid_ = fork();
    // The child gets its own runtime and configuration directories, so the user's settings and
    // running server stay out of it.
    if (pid_ == 0) {
      setenv("XDG_RUNTIME_DIR", (dir_ + "/runtime").c_str(), 1);
      setenv("HOME", (dir_ + "/home").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (dir_ + "/home").c_str(), 1);
      unsetenv("PULSE_SERVER");
      const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + socket_;
      const std::string log = dir_ + "/server.log";
      freopen(log.c_str(), "w", stdout);
      freopen(log.c_str(), "a", stderr);
      execlp("pulseaudio", "pulseaudio", "--daemonize=no", "--system=false", "-n", "--exit-idle-time=-1",
             "--disable-shm=yes", "--log-target=stderr", ("--load=" + protocol).c_str(),
             "--load=module-null-sink sink_name=nul rate=11025 channels=1",
             "--load=module-remap-source source_name=mic master=nul.monitor", static_cast<char*>(nullptr));
      // Reached only if the program could not be started; _exit skips the exit handlers and
      // buffers inherited from the test process.
      _exit(127);
    }
    const std::string pactl = "PULSE_SERVER=unix:" + socket_ + " pactl ";
    for (int i = 0; i < 100 && !ready_; ++i) {
      // A server that has already exited is reaped here. Clearing pid_ keeps Kill from signalling
      // a number the system may have given to another process.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      ready_ = std::system((pactl + "info >/dev/null 2>&1").c_str()) == 0;
      // 100 tries with 0.1 s between them give it about ten seconds, plus the time pactl takes.
      if (!ready_) usleep(100'000);
    }
    if (!ready_) return;
    std::system((pactl + "set-default-sink nul >/dev/null 2>&1").c_str());
    std::system((pactl + "set-default-source mic >/dev/null 2>&1").c_str());
  }
  ~PrivatePulseServer() {
    // The process must be gone before its directory, or it could still write there.
    Kill();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // As a crash: no goodbye to the clients.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // Waiting makes sure the server is gone when Kill returns, and leaves no zombie. A second call
    // does nothing.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Tells that the server came up; it stays true after Kill.
  bool ready() const { return ready_; }
  std::string server() const { return "unix:" + socket_; }

 private:
  std::string dir_, socket_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace voxtrel::testing
