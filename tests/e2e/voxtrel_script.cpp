#include "voxtrel_script.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace voxtrel::testing {

namespace {
// A file that cannot be opened gives an empty string, which Dump and ReadBytes pass on as an empty
// object or vector.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
}  // namespace

Session::Session() {
  // An array and not a literal, because mkdtemp writes the chosen name over the X's.
  char pattern[] = "/tmp/voxtrel-e2e-XXXXXX";
  dir_ = mkdtemp(pattern);
}

// The results go with the session, so they must be read while it lives.
Session::~Session() { std::filesystem::remove_all(dir_); }

ScriptResult Session::Run(const std::string& script, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& env) const {
  const std::string script_path = Path("script.txt");
  {
    std::ofstream f(script_path, std::ios::binary);
    f << script;
  }
  const std::string out_path = Path("stdout.txt");
  const std::string err_path = Path("stderr.txt");
  pid_t pid = fork();
  if (pid == 0) {
    int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (chdir(dir_.c_str()) != 0) _exit(126);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("VOXTREL_SCREEN");
    // What the program remembers between runs (the recent files) stays in the session's folder.
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<std::string> all = {VOXTREL_APP_PATH};
    if (env.count("VOXTREL_SCREEN") == 0) all.insert(all.end(), {"--screen", "1280x1024"});
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--script");
    all.push_back(script_path);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ScriptResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = Slurp(out_path);
  result.err = Slurp(err_path);
  return result;
}

QJsonObject Session::Dump(const std::string& name) const {
  const std::string text = Slurp(Path(name));
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

QImage Session::Image(const std::string& name) const {
  return QImage(QString::fromStdString(Path(name))).convertToFormat(QImage::Format_RGB32);
}

// Lowest byte first, as WAV requires: 11025 (0x2B11) in four bytes is 11 2B 00 00.
static void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back((v >> (8 * i)) & 0xff);
}

void WriteWav(const std::string& path, int32_t rate, int channels, const std::vector<int16_t>& samples, int bits,
              int block_align) {
  if (block_align == 0) block_align = 2 * channels;
  std::vector<uint8_t> b;
  // The vector already holds the samples of all channels, so the channel count does not enter.
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  Put(b, 36 + data, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, channels, 2);
  Put(b, rate, 4);
  Put(b, rate * block_align, 4);
  Put(b, block_align, 2);
  Put(b, bits, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put(b, data, 4);
  for (int16_t s : samples) Put(b, static_cast<uint16_t>(s), 2);
  WriteBytes(path, b);
}

std::vector<int16_t> Tone(int32_t rate, double seconds, int amp) {
  std::vector<int16_t> s(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / rate;
    // The weights add up to 1, so the sum stays within `amp` and fits 16 bits for the default.
    s[i] = static_cast<int16_t>(amp * (0.8 * std::sin(2 * M_PI * 200 * t) + 0.2 * std::sin(2 * M_PI * 1000 * t)));
  }
  return s;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string s = Slurp(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string DemoPath() { return std::string(VOXTREL_SOURCE_DIR) + "/resources/demo/demo.wav"; }

std::vector<int> Ints(const QJsonObject& dump, const char* key) {
  std::vector<int> out;
  for (const QJsonValue& v : dump.value(QString::fromUtf8(key)).toArray()) out.push_back(v.toInt());
  return out;
}

// A missing key or a value that is no whole number gives -99999, which cannot be taken for a mode
// or a count.
int Int(const QJsonObject& dump, const char* key) { return dump.value(QString::fromUtf8(key)).toInt(-99999); }

int NonWhite(const QImage& image, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      if ((image.pixel(x, y) & 0xffffff) != 0xffffff) ++n;
    }
  }
  return n;
}

}  // namespace voxtrel::testing
