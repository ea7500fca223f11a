// Random scripts against the real window, off screen: every kind of action, every menu command of the
// shipped table, answers of every kind and clicks anywhere, in random order from fixed seeds. The program
// must end by itself (no hang, no crash, no sanitizer report in a sanitized build) with a valid JSON dump.
#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "../workspace/shipped_menu_table.h"
#include "voxtrel_script.h"

namespace voxtrel::testing {
namespace {

constexpr int kScripts = 20;
constexpr int kActionsPerScript = 60;
constexpr int kMaxWaitMs = 40;

class ScriptMaker {
 public:
  ScriptMaker(uint32_t seed, const Session& s, std::vector<int> codes) : rng_(seed), s_(s), codes_(std::move(codes)) {}

  std::string Script() {
    std::string script;
    // Every kind once, in random order, then random kinds.
    std::vector<int> kinds;
    for (int k = 0; k < kKinds; ++k) kinds.push_back(k);
    std::shuffle(kinds.begin(), kinds.end(), rng_);
    while (static_cast<int>(kinds.size()) < kActionsPerScript) kinds.push_back(Pick(kKinds));
    for (const int kind : kinds) script += Action(kind) + "\n";
    // A tool picture fails the script when no tool window is open, so it comes last but one.
    if (Pick(2)) script += "save-image tool " + s_.Path("tool.png") + "\n";
    return script + "dump final.json\n";
  }

 private:
  static constexpr int kKinds = 15;
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Num(int lo, int hi) { return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng_)); }
  std::string File() {
    const char* files[] = {"tone.wav", "stereo.wav", "bad.wav", "missing.wav", "raw.dat", "out.wav"};
    return s_.Path(files[Pick(6)]);
  }
  std::string Action(int kind) {
    switch (kind) {
      case 0: {
        const char* screens[] = {"1280 1024", "1024 768", "1600 1200", "800 600"};
        return std::string("screen ") + screens[Pick(4)];
      }
      case 1: return "open " + File();
      case 2: return "command " + std::to_string(codes_[Pick(static_cast<int>(codes_.size()))]);
      case 3: {
        const char* answers[] = {"yes", "no", "ok", "cancel"};
        return std::string("answer ") + answers[Pick(4)];
      }
      case 4: return "answer-file " + File();
      case 5: {
        const char* texts[] = {"3", "0", "-7", "99999999999", "abc", "1.5", "", "声调"};
        return std::string("answer-text ") + texts[Pick(8)];
      }
      case 6: {
        const char* buttons[] = {"left", "right", "double"};
        return std::string("mouse ") + buttons[Pick(3)] + " " + Num(-50, 1400) + " " + Num(-50, 1100);
      }
      case 7: return "mouse-up " + Num(-50, 1400) + " " + Num(-50, 1100);
      case 8: return "move " + Num(-50, 1400) + " " + Num(-50, 1100);
      case 9: {
        const char* keys[] = {"Left", "Right", "Up", "Down", "Escape", "Return", "Space", "Shift", "Delete",
                              "F1", "F5", "F12", "T", "a", "7"};
        return std::string("key ") + keys[Pick(15)];
      }
      case 10: return "wait " + Num(0, kMaxWaitMs);
      case 11: return "wait-mode " + Num(-1, 20) + " " + Num(0, kMaxWaitMs);
      case 12: return "save-image main " + s_.Path("main.png");
      case 13: return "dump " + s_.Path("d.json");
      default: return "# a comment";
    }
  }

  std::mt19937 rng_;
  const Session& s_;
  std::vector<int> codes_;
};

TEST(RandomScripts, EveryActionAndCommandInRandomOrderEndsWithAValidDump) {
  std::vector<int> codes;
  for (const CommandCode code : ShippedTable().AllCodes()) {
    if (code != 140) codes.push_back(code);  // 140 quits: the rest would not run
  }
  ASSERT_FALSE(codes.empty());
  Session s;
  std::vector<int16_t> stereo;
  for (const int16_t v : Tone(11025, 0.7)) {
    stereo.push_back(v);
    stereo.push_back(static_cast<int16_t>(-v));
  }
  WriteWav(s.Path("tone.wav"), 11025, 1, Tone(11025, 1.5));
  WriteWav(s.Path("stereo.wav"), 11025, 2, stereo);
  WriteWav(s.Path("bad.wav"), 0, 1, Tone(11025, 0.2));
  WriteBytes(s.Path("raw.dat"), std::vector<uint8_t>(9000, 0x41));
  // Playback and recording on the virtual device, many times faster than real time.
  const std::map<std::string, std::string> env = {{"VOXTREL_AUDIO", "virtual"},
                                                  {"VOXTREL_AUDIO_IN", s.Path("tone.wav")},
                                                  {"VOXTREL_AUDIO_OUT", s.Path("out.wav")},
                                                  {"VOXTREL_AUDIO_SPEED", "50"}};
  for (int seed = 1; seed <= kScripts; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::filesystem::remove(s.Path("final.json"));
    ScriptMaker maker(static_cast<uint32_t>(seed), s, codes);
    const std::string script = maker.Script();
    const ScriptResult r = s.Run(script, {}, env);
    // 1: the tool picture without a tool window, the only action allowed to fail.
    ASSERT_TRUE(r.exit_code == 0 || r.exit_code == 1) << "exit " << r.exit_code << "\n" << r.err << "\nscript:\n" << script;
    if (r.exit_code == 1) {
      EXPECT_NE(r.err.find("no tool window is open"), std::string::npos) << r.err;
      continue;
    }
    std::ifstream f(s.Path("final.json"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\nscript:\n" << script;
  }
}

}  // namespace
}  // namespace voxtrel::testing
