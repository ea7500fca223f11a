// What the window keeps and what it never loses, as the user meets it: the menu bar after starting on a
// file, ranges and modes around playback, the name the saves use after a refused open, the question before
// unsaved work is replaced, the overwrite question, a far rubber band, and the commands 220, 40110, 40113.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;
constexpr int kBlock = 2200;
constexpr char kUnsaved[] = "当前语音尚未保存，是否保存？";
constexpr char kOverwrite[] = "文件已存在，是否覆盖？";
constexpr char kTakeTitle[] = "Voxtrel(沃克斯特) -- 新录的语音";

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

std::vector<std::string> Texts(const QJsonObject& dump) {
  std::vector<std::string> out;
  for (const QJsonValue& m : dump.value("messages").toArray()) out.push_back(m.toObject().value("text").toString().toStdString());
  return out;
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// A microphone that speaks for three blocks and then falls silent, so an automatic take ends by itself.
std::vector<int16_t> Speech() {
  std::vector<int16_t> s;
  for (int block = 0; block < 11; ++block) {
    const bool loud = block >= 1 && block <= 3;
    for (int i = 0; i < kBlock; ++i) {
      s.push_back(static_cast<int16_t>((loud ? 3000 : 15) * std::sin(2 * M_PI * 200 * i / kRate)));
    }
  }
  return s;
}

std::map<std::string, std::string> Virtual(const Session& s) {
  return {{"VOXTREL_AUDIO", "virtual"},
          {"VOXTREL_AUDIO_IN", s.Path("mic.wav")},
          {"VOXTREL_AUDIO_OUT", s.Path("out.wav")},
          {"VOXTREL_AUDIO_SPEED", "40"}};
}

TEST(WindowState, StartingOnAFileShowsTheMenuOfTheLoadedSignal) {
  Session s;
  ScriptResult r = s.Run("dump d.json\n", {DemoPath()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  // What the menu bar shows, read from its items.
  const std::vector<int> shown = Ints(d, "enabled");
  for (int code : {kSaveSound, kSaveSoundAs, kPlayAll, kWideBandSpectrogram, kFastPitch, kOpenNext})
    EXPECT_TRUE(Has(shown, code)) << code;
  EXPECT_FALSE(Has(shown, kStopRecording));
}

TEST(WindowState, ARightClickAloneInTheDetailBandIsNoRangeBeforeOrAfterPlayback) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, Speech());
  // RightMark 4180 with LeftMark unset; then the whole signal plays to its end.
  ScriptResult r = s.Run("open " + DemoPath() + "\nmouse right 400 600\ndump marked.json\ncommand 160\n" +
                             "command 40023\nwait-mode 1 10000\ndump played.json\ncommand 160\ndump after.json\n",
                         {}, Virtual(s));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject marked = s.Dump("marked.json");
  ASSERT_EQ(Int(marked, "RangeStart"), -1000);
  ASSERT_GT(Int(marked, "RangeEnd"), 1000);
  for (const char* name : {"marked.json", "played.json"}) {
    SCOPED_TRACE(name);
    const QJsonObject d = s.Dump(name);
    EXPECT_FALSE(Has(Ints(d, "enabled"), kPlayRange));
    EXPECT_FALSE(Has(Ints(d, "enabled"), kPlayReverse));
  }
  EXPECT_TRUE(Has(Ints(s.Dump("played.json"), "enabled"), kPlayAll));
  // 160 never played 0 … RangeEnd: it was refused both times, and the whole signal is all that played.
  size_t refused = 0;
  for (size_t at = r.out.find("command 160 refused: grayed"); at != std::string::npos;
       at = r.out.find("command 160 refused: grayed", at + 1))
    ++refused;
  EXPECT_EQ(refused, 2u) << r.out;
  EXPECT_EQ(Int(s.Dump("after.json"), "AnalysisMode"), 1);
}

TEST(WindowState, PlayingTheWholeSignalKeepsTheSelectionAndTheModeItInterrupted) {
  Session s;
  WriteWav(s.Path("mic.wav"), kRate, 1, Speech());
  // A top-band selection of 2 s, then the whole signal, in mode 1 and in mode 16 (frequency-domain pitch).
  ScriptResult r = s.Run("open " + DemoPath() + "\nmouse left 40 50\nmouse right 240 50\ndump before.json\n" +
                             "command 40023\ndump playing.json\nwait-mode 1 10000\ndump after.json\n" +
                             "answer no\ncommand 40005\nsave-image main freq.png\ncommand 40023\nwait 50\n" +
                             "wait-mode 16 10000\ndump freq_after.json\nsave-image main freq_after.png\n",
                         {}, Virtual(s));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject before = s.Dump("before.json");
  ASSERT_GT(Int(before, "SelEnd") - Int(before, "SelStart"), 501);
  for (const char* name : {"playing.json", "after.json"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Int(s.Dump(name), "SelStart"), Int(before, "SelStart"));
    EXPECT_EQ(Int(s.Dump(name), "SelEnd"), Int(before, "SelEnd"));
  }
  EXPECT_EQ(Int(s.Dump("playing.json"), "AnalysisMode"), 6);
  const QJsonObject after = s.Dump("after.json");
  EXPECT_EQ(Int(after, "AnalysisMode"), 1);
  EXPECT_TRUE(Has(Ints(after, "enabled"), kPlayRange));  // the kept selection can be played again

  // The playback over the frequency-domain pitch ends in that mode, with its picture back as it was.
  const QJsonObject freq_after = s.Dump("freq_after.json");
  EXPECT_EQ(Int(freq_after, "AnalysisMode"), 16);
  EXPECT_EQ(s.Image("freq_after.png"), s.Image("freq.png"));
}

TEST(WindowState, ARefusedOpenLeavesTheSavesOnTheFileThatWasRead) {
  Session s;
  WriteWav(s.Path("a3.wav"), kRate, 1, Tone(kRate, 1.0));
  WriteWav(s.Path("b.wav"), kRate, 1, Tone(kRate, 1.0), 12, 2);  // 12-bit: refused
  WriteWav(s.Path("a4.wav"), kRate, 1, Tone(kRate, 1.0), 12, 2);  // the numbered successor, refused too
  const std::vector<uint8_t> b_before = ReadBytes(s.Path("b.wav"));
  const std::vector<uint8_t> a4_before = ReadBytes(s.Path("a4.wav"));
  ScriptResult r = s.Run("open " + s.Path("a3.wav") + "\nopen " + s.Path("b.wav") + "\ncommand 120\n" +
                         "command 40093\ncommand 120\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(ReadBytes(s.Path("b.wav")), b_before);
  EXPECT_EQ(ReadBytes(s.Path("a4.wav")), a4_before);
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(d.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + s.Path("a3.wav"));
  EXPECT_EQ(r.out.find("save-dialog"), std::string::npos) << r.out;  // 120 saved to a3.wav without asking
  EXPECT_EQ(ReadBytes(s.Path("a3.wav")).size(), 44u + 2u * kRate);
}

TEST(WindowState, SaveAsOntoAnExistingFileAsksFirst) {
  Session s;
  WriteWav(s.Path("other.wav"), kRate, 1, Tone(kRate, 0.5));
  const std::vector<uint8_t> other = ReadBytes(s.Path("other.wav"));
  ScriptResult r = s.Run("open " + DemoPath() + "\nanswer-file " + s.Path("other.wav") + "\nanswer no\ncommand 130\n" +
                         "dump no.json\nanswer-file " + s.Path("other.wav") + "\nanswer yes\ncommand 130\ndump yes.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject no = s.Dump("no.json");
  EXPECT_EQ(Count(Texts(no), kOverwrite), 1);
  EXPECT_EQ(no.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + DemoPath());
  const QJsonObject yes = s.Dump("yes.json");
  EXPECT_EQ(Count(Texts(yes), kOverwrite), 2);
  EXPECT_EQ(yes.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + s.Path("other.wav"));
  EXPECT_EQ(ReadBytes(s.Path("other.wav")).size(), ReadBytes(DemoPath()).size());
  EXPECT_NE(ReadBytes(s.Path("other.wav")), other);
}

// A take that was never saved, then an action that would replace it, answered Yes (save first, under the
// name given to the save dialog), No (drop it) or Cancel (nothing changes).
TEST(WindowState, UnsavedTakeIsAskedAboutBeforeAnythingReplacesIt) {
  struct Action {
    const char* name;
    std::string before_take;  // script before the take
    std::string run;          // the action, with its own answers queued after the question's
    bool replaces;            // the action went on: the take is no longer shown
  };
  for (const char* answer : {"yes", "no", "cancel"}) {
    for (int which = 0; which < 5; ++which) {
      Session s;
      WriteWav(s.Path("mic.wav"), kRate, 1, Speech());
      WriteWav(s.Path("ma3.wav"), kRate, 1, Tone(kRate, 1.0));
      WriteWav(s.Path("ma4.wav"), kRate, 1, Tone(kRate, 2.0));
      const Action actions[] = {
          {"open", "", "answer-file " + s.Path("ma3.wav") + "\ncommand 110\n", true},
          {"open next", "open " + s.Path("ma3.wav") + "\n", "command 40093\n", true},
          {"new recording", "", "command 272\ndump started.json\nwait 50\nwait-mode 1 10000\n", true},
          {"exit", "", "command 140\n", true},
          // A script's "open": its path is for the open dialog, never for the save that Yes asks for.
          {"script open", "", "open " + s.Path("ma3.wav") + "\n", true},
      };
      const Action& a = actions[which];
      SCOPED_TRACE(std::string(a.name) + " " + answer);
      const std::string yes_name = std::string(answer) == "yes" ? "answer-file " + s.Path("kept") + "\n" : "";
      ScriptResult r = s.Run(a.before_take + "command 272\nwait 50\nwait-mode 1 10000\ndump take.json\nanswer " +
                                 answer + "\n" + yes_name + a.run + "dump d.json\n",
                             {}, Virtual(s));
      ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
      const QJsonObject take = s.Dump("take.json");
      ASSERT_EQ(take.value("title").toString(), QString::fromUtf8(kTakeTitle));
      EXPECT_NE(r.out.find(kUnsaved), std::string::npos) << r.out;
      const bool saved = std::filesystem::exists(s.Path("kept.wav"));
      EXPECT_EQ(saved, std::string(answer) == "yes");
      if (saved) {
        EXPECT_EQ(ReadBytes(s.Path("kept.wav")).size(), 44u + 2u * Int(take, "SampleCount"));
      }
      const bool went_on = std::string(answer) != "cancel";
      if (which == 3) {  // exit: the program ends, and the last dump is never written
        EXPECT_EQ(std::filesystem::exists(s.Path("d.json")), !went_on);
        continue;
      }
      const QJsonObject d = s.Dump("d.json");
      if (which == 2) {
        EXPECT_EQ(Int(s.Dump("started.json"), "AnalysisMode") == 5, went_on);
        continue;
      }
      if (went_on) {
        EXPECT_NE(d.value("title").toString(), QString::fromUtf8(kTakeTitle));
      } else {
        EXPECT_EQ(d.value("title").toString(), QString::fromUtf8(kTakeTitle));
        EXPECT_EQ(Int(d, "SampleCount"), Int(take, "SampleCount"));
      }
    }
  }
}

TEST(WindowState, AFarRubberBandStaysInsideTheWindow) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\ncommand 40010\nmouse left 100 450\nmove 2147483647 10\n" +
                         "move 2147483647 2147483647\nmove -2147483648 -2147483648\nmove 300 600\n" +
                         "save-image main m.png\nmouse-up 300 600\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(Int(s.Dump("d.json"), "AnalysisMode"), 8);
  // The last outline, (100, 450)–(300, 600), in purple; nothing of the far ones is left.
  const QImage m = s.Image("m.png");
  EXPECT_EQ(m.pixel(200, 450) & 0xffffff, 0xc800c8u);
  EXPECT_EQ(m.pixel(100, 500) & 0xffffff, 0xc800c8u);
  EXPECT_NE(m.pixel(600, 450) & 0xffffff, 0xc800c8u);
}

TEST(WindowState, FastPitchEndsTheFrequencyDomainView) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\nkey D\nanswer no\ncommand 40005\ndump freq.json\ncommand 220\n" +
                         "dump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_EQ(Int(s.Dump("freq.json"), "AnalysisMode"), 16);
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_FALSE(d.value("PitchCurve").toArray().isEmpty());
}

TEST(WindowState, TwoChannelFilesOpenWithBothChannelsAndSaveThem) {
  Session s;
  std::vector<int16_t> frames;
  const std::vector<int16_t> tone = Tone(kRate, 1.0);
  for (size_t i = 0; i < tone.size(); ++i) {
    frames.push_back(tone[i]);
    frames.push_back(static_cast<int16_t>(tone[i] / 2));
  }
  WriteWav(s.Path("two.wav"), kRate, 2, frames);
  WriteWav(s.Path("mono.wav"), kRate, 1, tone);
  ScriptResult r = s.Run("answer-file " + s.Path("mono.wav") + "\ncommand 40110\ndump mono.json\n" +
                         "answer-file " + s.Path("two.wav") + "\ncommand 40110\ndump two.json\n" +
                         "answer-file " + s.Path("copy") + "\ncommand 130\ncommand 40113\ndump saved.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject mono = s.Dump("mono.json");
  EXPECT_EQ(Texts(mono).back(), "不是双声道文件");
  EXPECT_EQ(Int(mono, "SampleCount"), 0);
  const QJsonObject two = s.Dump("two.json");
  EXPECT_EQ(Int(two, "TwoChannelLoaded"), 1);
  EXPECT_EQ(Int(two, "SampleCount"), kRate);
  EXPECT_EQ(two.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + s.Path("two.wav"));
  EXPECT_TRUE(Has(Ints(two, "enabled"), kSaveTwoChannel));
  // The notice says where channel 2 went, not to a command that cannot be chosen.
  for (const std::string& text : Texts(two)) EXPECT_EQ(text.find("显示双声道数据"), std::string::npos) << text;
  const std::vector<uint8_t> copy = ReadBytes(s.Path("copy.wav"));
  ASSERT_EQ(copy.size(), 44u + 4u * kRate);
  EXPECT_EQ(copy[22], 2);  // two channels
  // The second channel as it was read (the first 100 frames of channel 1 are cleared by every load).
  const size_t frame = 200;
  EXPECT_EQ(static_cast<int16_t>(copy[44 + 4 * frame + 2] | (copy[44 + 4 * frame + 3] << 8)), frames[2 * frame + 1]);
  EXPECT_EQ(r.out.find("refused"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace voxtrel

namespace voxtrel::testing {
namespace {

// The spectrum window takes the script's mouse and keys: a move over the plot writes the frequency
// readout and the cross-hair, D shades the picture darker.
TEST(WindowState, ScriptMouseAndKeysReachTheToolWindow) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\nmouse left 40 50\nmouse right 240 50\nanswer no\ncommand 170\n" +
                         "save-image tool t0.png\nmove tool 300 200\nsave-image tool t1.png\nkey tool D\n" +
                         "save-image tool t2.png\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QImage t0 = s.Image("t0.png"), t1 = s.Image("t1.png"), t2 = s.Image("t2.png");
  ASSERT_FALSE(t0.isNull());
  EXPECT_NE(t0, t1);
  EXPECT_NE(t1, t2);
  // Without a tool window the action fails and says so.
  ScriptResult none = s.Run("key tool D\n");
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("no tool window is open"), std::string::npos) << none.err;
  // Off screen, without --screen or VOXTREL_SCREEN, the screen is 1280 × 1024: no resolution warning.
  ScriptResult plain = s.Run("dump p.json\n", {}, {{"VOXTREL_SCREEN", ""}});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  const QJsonObject p = s.Dump("p.json");
  EXPECT_EQ(Int(p, "ScreenWidth"), 1280);
  EXPECT_EQ(Int(p, "ScreenHeight"), 1024);
  EXPECT_TRUE(p.value("messages").toArray().isEmpty());
}

}  // namespace
}  // namespace voxtrel::testing
