#pragma once
// Runs the voxtrel program on a script in a child process and reads back what it wrote: its output, the
// JSON dumps and the saved pictures. Each Session owns a fresh temporary folder.

#include <QImage>
#include <QJsonObject>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace voxtrel::testing {

struct ScriptResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class Session {
 public:
  Session();
  ~Session();
  const std::string& dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs `voxtrel --screen 1280x1024 --script` on the script text (plus `args`), with `env` added; an env
  // naming VOXTREL_SCREEN leaves the screen to it.
  ScriptResult Run(const std::string& script, const std::vector<std::string>& args = {},
                   const std::map<std::string, std::string>& env = {}) const;
  QJsonObject Dump(const std::string& name) const;
  QImage Image(const std::string& name) const;

 private:
  std::string dir_;
};

// A 16-bit PCM WAV file: `channels` interleaved channels, `block_align` and `bits` as given (to make bad
// files), samples as they are written.
void WriteWav(const std::string& path, int32_t rate, int channels, const std::vector<int16_t>& samples,
              int bits = 16, int block_align = 0);
// Samples of a 200 Hz tone with a 1 kHz overtone, amplitude `amp`.
std::vector<int16_t> Tone(int32_t rate, double seconds, int amp = 8000);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::string DemoPath();

// Values of a JSON list of numbers.
std::vector<int> Ints(const QJsonObject& dump, const char* key);
int Int(const QJsonObject& dump, const char* key);
// Number of pixels in [l, r) × [t, b) that differ from white.
int NonWhite(const QImage& image, int l, int t, int r, int b);

}  // namespace voxtrel::testing
