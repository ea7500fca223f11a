// The 编辑 menu, the Shift-click paste and the channel swap in the running window (script mode, 1280 × 1024:
// the detail band from y = 416; at 11,025 Hz the keys X X make it 2 samples per column, so x = 520 and
// x = 1020 mark samples 1000 and 2000). What the edits leave is read back from the files the window saves,
// and compared with voxtrel-cli where both can make the same edit.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

constexpr char kTitlePrefix[] = "Voxtrel(沃克斯特) -- ";

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// A signal that is no tone, so that every sample tells where it came from, with samples beyond ±16,383.
std::vector<int16_t> Pattern(int count) {
  std::vector<int16_t> s(count);
  for (int i = 0; i < count; ++i) s[i] = static_cast<int16_t>(int64_t{i} * 7919 % 40001 - 20000);
  return s;
}

// The samples of a mono WAV file this project wrote (44-byte header).
std::vector<int16_t> Samples(const std::string& path) {
  const std::vector<uint8_t> b = ReadBytes(path);
  std::vector<int16_t> s;
  for (size_t i = 44; i + 1 < b.size(); i += 2) s.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
  return s;
}

std::vector<int16_t> Cat(std::initializer_list<std::pair<const std::vector<int16_t>*, std::pair<int, int>>> parts) {
  std::vector<int16_t> out;
  for (const auto& [v, range] : parts) out.insert(out.end(), v->begin() + range.first, v->begin() + range.second);
  return out;
}

struct Shown {
  std::string caption, text, answer;
  bool operator==(const Shown&) const = default;
};
std::vector<Shown> Messages(const QJsonObject& dump) {
  std::vector<Shown> out;
  for (const QJsonValue& v : dump.value("messages").toArray()) {
    const QJsonObject m = v.toObject();
    out.push_back({m.value("caption").toString().toStdString(), m.value("text").toString().toStdString(),
                   m.value("answer").toString().toStdString()});
  }
  return out;
}
void PrintTo(const Shown& m, std::ostream* os) { *os << "{" << m.caption << "|" << m.text << "|" << m.answer << "}"; }

int RunCli(const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  QProcess p;
  p.start(QStringLiteral(VOXTREL_CLI_PATH), list);
  if (!p.waitForFinished(60000)) return -1;
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Opens `file`, saves it as it is held (the open clears its first samples) and marks 1000 … 2000 in the
// detail band.
std::string OpenSaveAndMark(const Session& s, const std::string& file) {
  return "open " + s.Path(file) + "\nanswer-file " + s.Path("before.wav") + "\ncommand 130\n" +
         "key x\nkey x\nmouse left 520 600\nmouse right 1020 600\n";
}
std::string SaveAs(const Session& s, const std::string& name) {
  return "answer-file " + s.Path(name) + "\ncommand 130\n";
}

TEST(EditCommands, CutAndUndoGiveBackTheSamples) {
  Session s;
  WriteWav(s.Path("sig.wav"), 11025, 1, Pattern(10000));
  const ScriptResult r = s.Run(OpenSaveAndMark(s, "sig.wav") + "dump marked.json\ncommand 40001\ndump cut.json\n" +
                               SaveAs(s, "cut.wav") + "command 40036\ndump undone.json\n" + SaveAs(s, "undone.wav"));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject marked = s.Dump("marked.json");
  EXPECT_EQ(Int(marked, "LeftMark"), 1000);
  EXPECT_EQ(Int(marked, "RightMark"), 2000);
  EXPECT_FALSE(Has(Ints(marked, "enabled"), kUndoEdit));

  const QJsonObject cut = s.Dump("cut.json");
  EXPECT_EQ(Int(cut, "SampleCount"), 9000);
  EXPECT_EQ(Int(cut, "LeftMark"), -1000);
  EXPECT_EQ(Int(cut, "AnalysisMode"), 1);
  for (int code : {kUndoEdit, kPaste}) EXPECT_TRUE(Has(Ints(cut, "enabled"), code)) << code;
  for (int code : {kCut, kCopy, kAmplify, kSaveSegment}) EXPECT_FALSE(Has(Ints(cut, "enabled"), code)) << code;
  EXPECT_EQ(Messages(cut).size(), Messages(marked).size());  // the cut says nothing

  const std::vector<int16_t> before = Samples(s.Path("before.wav"));
  ASSERT_EQ(before.size(), 10000u);
  EXPECT_EQ(Samples(s.Path("cut.wav")), Cat({{&before, {0, 1000}}, {&before, {2000, 10000}}}));
  const QJsonObject undone = s.Dump("undone.json");
  EXPECT_EQ(Int(undone, "SampleCount"), 10000);
  EXPECT_FALSE(Has(Ints(undone, "enabled"), kUndoEdit));
  EXPECT_EQ(ReadBytes(s.Path("undone.wav")), ReadBytes(s.Path("before.wav")));
}

TEST(EditCommands, CopyAndShiftClickPasteAtTheClick) {
  Session s;
  WriteWav(s.Path("sig.wav"), 11025, 1, Pattern(10000));
  // x = 270: sample (270 − 20) · 2 = 500.
  const ScriptResult r = s.Run(OpenSaveAndMark(s, "sig.wav") + "dump marked.json\ncommand 40002\ndump copied.json\n" +
                               "mouse shift-left 270 600\ndump pasted.json\n" + SaveAs(s, "pasted.wav") +
                               // The menu's paste goes to SelStart: x = 30 in the top band is sample 1102.
                               "mouse left 30 50\ncommand 40003\ndump menu.json\n" + SaveAs(s, "menu.wav"));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_FALSE(Has(Ints(s.Dump("marked.json"), "enabled"), kPaste));
  EXPECT_TRUE(Has(Ints(s.Dump("copied.json"), "enabled"), kPaste));
  const QJsonObject pasted = s.Dump("pasted.json");
  EXPECT_EQ(Int(pasted, "SampleCount"), 11000);
  EXPECT_TRUE(Has(Ints(pasted, "enabled"), kUndoEdit));
  const std::vector<int16_t> before = Samples(s.Path("before.wav"));
  const std::vector<int16_t> once = Samples(s.Path("pasted.wav"));
  EXPECT_EQ(once, Cat({{&before, {0, 500}}, {&before, {1000, 2000}}, {&before, {500, 10000}}}));
  EXPECT_EQ(Int(s.Dump("menu.json"), "SampleCount"), 12000);
  EXPECT_EQ(Samples(s.Path("menu.wav")), Cat({{&once, {0, 1102}}, {&before, {1000, 2000}}, {&once, {1102, 11000}}}));
}

// ×2 clips at the 16-bit limits and says so; ÷2 truncates toward zero.
TEST(EditCommands, AmplifyAndAttenuateTheMarkedStretch) {
  Session s;
  WriteWav(s.Path("sig.wav"), 11025, 1, Pattern(10000));
  const ScriptResult r = s.Run(OpenSaveAndMark(s, "sig.wav") + "command 40006\ndump amplified.json\n" +
                               SaveAs(s, "x2.wav") + "command 40007\ncommand 40007\ndump halved.json\n" +
                               SaveAs(s, "x2h2.wav"));
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const std::vector<int16_t> before = Samples(s.Path("before.wav"));
  std::vector<int16_t> doubled = before, quartered;
  for (int i = 1000; i < 2000; ++i) {
    const int x = before[i];
    doubled[i] = static_cast<int16_t>(std::abs(x) > 16383 ? (x > 0 ? 32767 : -32768) : 2 * x);
  }
  quartered = doubled;
  for (int i = 1000; i < 2000; ++i) quartered[i] = static_cast<int16_t>(quartered[i] / 2 / 2);
  EXPECT_EQ(Samples(s.Path("x2.wav")), doubled);
  EXPECT_EQ(Samples(s.Path("x2h2.wav")), quartered);
  EXPECT_NE(doubled, before);
  const std::vector<Shown> shown = Messages(s.Dump("amplified.json"));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), (Shown{"警告", "数据太大，产生限幅失真", "ok"}));
  const std::vector<Shown> later = Messages(s.Dump("halved.json"));
  EXPECT_EQ(std::count(later.begin(), later.end(), shown.back()), 1);  // ÷2 does not warn
  EXPECT_EQ(Int(s.Dump("halved.json"), "LeftMark"), 1000);  // the marks stay for the next edit
}

// The stretch filter on the top-band selection 1 … 3 s (x = 120 and 320): its cut-off prompt closed with
// Esc, then answered with no number, then 300 Hz and low-pass (first run) or high-pass (second run); each
// result is the bytes voxtrel-cli writes for the same filter.
TEST(EditCommands, FilterAsksTheCutoffAndTheKindAndGivesTheCliBytes) {
  for (const bool lowpass : {true, false}) {
    SCOPED_TRACE(lowpass ? "low-pass" : "high-pass");
    Session s;
    WriteWav(s.Path("sig.wav"), 11025, 1, Tone(11025, 4.0));
    const ScriptResult r =
        s.Run("open " + s.Path("sig.wav") + "\nmouse left 120 50\nmouse right 320 50\ndump marked.json\n" +
              "answer cancel\ncommand 40115\ndump esc.json\nanswer-text abc\ncommand 40115\ndump nan.json\n" +
              "answer-text 300\nanswer " + (lowpass ? "yes" : "no") + "\ncommand 40115\ndump done.json\n" +
              SaveAs(s, "window.wav"));
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    EXPECT_TRUE(Has(Ints(s.Dump("marked.json"), "enabled"), kFilterRange));
    // Three prompts, the first closed without an answer.
    size_t at = 0, found = 0;
    while ((at = r.out.find("prompt form=DIALOGR", at)) != std::string::npos) ++found, ++at;
    EXPECT_EQ(found, 3u) << r.out;
    EXPECT_NE(r.out.find("prompt form=DIALOGR title=\"\" shown=\"\" answer=cancel"), std::string::npos) << r.out;

    const size_t before = Messages(s.Dump("marked.json")).size();
    EXPECT_EQ(Messages(s.Dump("esc.json")).size(), before);  // Esc ends the command: no question, no message
    const std::vector<Shown> nan = Messages(s.Dump("nan.json"));
    ASSERT_EQ(nan.size(), before + 1);
    EXPECT_EQ(nan.back(), (Shown{"", "输入频率范围超界！", "ok"}));
    const std::vector<Shown> done = Messages(s.Dump("done.json"));
    ASSERT_EQ(done.size(), before + 3);
    EXPECT_EQ(done[before + 1], (Shown{"低通/高通选择", "低通滤波(Yes),高通滤波(No)?", lowpass ? "yes" : "no"}));
    EXPECT_EQ(done[before + 2], (Shown{"", "波形数据从  1.00 秒到  3.00 秒已经被滤波！", "ok"}));

    const std::string cli = s.Path("cli.wav");
    ASSERT_EQ(RunCli({"filter", s.Path("sig.wav"), lowpass ? "--lowpass" : "--highpass", "300", "--from", "1",
                      "--to", "3", "-o", cli}),
              0);
    EXPECT_EQ(ReadBytes(s.Path("window.wav")), ReadBytes(cli));
    EXPECT_NE(ReadBytes(s.Path("window.wav")), ReadBytes(s.Path("sig.wav")));
  }
}

TEST(EditCommands, ConversionFrom44100To11025AndItsRefusalAt11025) {
  Session s;
  WriteWav(s.Path("hi.wav"), 44100, 1, Tone(44100, 2.0));
  const ScriptResult r = s.Run("open " + s.Path("hi.wav") + "\ndump opened.json\nanswer no\ncommand 40102\n" +
                               "dump converted.json\n" + SaveAs(s, "window.wav") +
                               "answer no\ncommand 40102\ndump refused.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  EXPECT_TRUE(Has(Ints(s.Dump("opened.json"), "enabled"), kConvertRate));
  const size_t before = Messages(s.Dump("opened.json")).size();
  const QJsonObject converted = s.Dump("converted.json");
  EXPECT_EQ(Int(converted, "SampleRate"), 11025);
  EXPECT_EQ(Int(converted, "SampleCount"), 88200 / 4 - 1);
  EXPECT_EQ(Int(converted, "ViewStart"), 0);
  EXPECT_EQ(Int(converted, "DetailStep"), 11);
  EXPECT_EQ(Int(converted, "AnalysisMode"), 1);
  const std::vector<Shown> asked = Messages(converted);
  ASSERT_EQ(asked.size(), before + 1);
  EXPECT_EQ(asked.back(), (Shown{"选择转换频率", "转换为16000Hz(Yes)?11025Hz(No)?", "no"}));

  const std::string cli = s.Path("cli.wav");
  ASSERT_EQ(RunCli({"convert", s.Path("hi.wav"), "--rate", "11025", "-o", cli}), 0);
  EXPECT_EQ(ReadBytes(s.Path("window.wav")), ReadBytes(cli));

  const QJsonObject refused = s.Dump("refused.json");
  EXPECT_EQ(Int(refused, "SampleCount"), 88200 / 4 - 1);
  const std::vector<Shown> told = Messages(refused);
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.back(), (Shown{"", "原频率低于新频率，转换无意义", "ok"}));
  EXPECT_EQ(ReadBytes(s.Path("window.wav")), ReadBytes(cli));
}

// At 10,000 Hz one detail column is 10 samples: x = 120 and 220 mark 0.1 s and 0.2 s. The segment is written
// under the name as given, as voxtrel-cli writes it; the window stays with its file.
TEST(EditCommands, SaveSegmentWritesTheCliBytesAndKeepsTheCurrentFile) {
  Session s;
  WriteWav(s.Path("sig.wav"), 10000, 1, Pattern(10000));
  const ScriptResult r = s.Run("open " + s.Path("sig.wav") + "\nmouse left 120 600\nmouse right 220 600\n" +
                               "answer-file " + s.Path("seg") + "\ncommand 40040\ndump saved.json\n" +
                               "answer cancel\ncommand 40040\ndump cancelled.json\n" +
                               // The last file name is still the opened file's: "save" writes there unasked.
                               "command 120\n");
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const std::string cli = s.Path("cli.wav");
  ASSERT_EQ(RunCli({"segment", s.Path("sig.wav"), "--from", "0.1", "--to", "0.2", "-o", cli}), 0);
  const std::vector<uint8_t> written = ReadBytes(s.Path("seg"));
  EXPECT_EQ(written.size(), 44u + 2 * 1000);
  EXPECT_EQ(written, ReadBytes(cli));
  const QJsonObject saved = s.Dump("saved.json");
  EXPECT_EQ(saved.value("title").toString().toStdString(), kTitlePrefix + s.Path("sig.wav"));
  EXPECT_EQ(saved.value("CurrentFileName").toString().toStdString(), s.Path("sig.wav"));
  EXPECT_TRUE(Messages(saved).empty());
  EXPECT_TRUE(Messages(s.Dump("cancelled.json")).empty());  // a cancelled dialog writes and says nothing
  EXPECT_EQ(Int(s.Dump("cancelled.json"), "LeftMark"), 1000);
  size_t dialogs = 0;
  for (size_t at = 0; (at = r.out.find("save-dialog", at)) != std::string::npos; ++at) ++dialogs;
  EXPECT_EQ(dialogs, 2u) << r.out;  // the two segment saves; none for 120
  EXPECT_EQ(ReadBytes(s.Path("seg")), ReadBytes(cli));
  // Written over by 120: the held signal, whose first samples the open cleared; no "seg.wav" beside it.
  const std::vector<int16_t> resaved = Samples(s.Path("sig.wav"));
  ASSERT_EQ(resaved.size(), 10000u);
  EXPECT_EQ(resaved[0], 0);
  EXPECT_NE(Pattern(1)[0], 0);
  EXPECT_TRUE(ReadBytes(s.Path("seg.wav")).empty());
}

// The filter's refusals come before its prompt: a rate above 16,000 Hz, a stretch shorter than 0.5 s.
TEST(EditCommands, FilterRefusesBeforeItAsks) {
  struct Case {
    int rate;
    int right_x;  // the top-band stretch from x = 20, the start of the signal
    const char* message;
  };
  for (const Case& c : {Case{22050, 220, "采样频率不宜超过16000Hz！"}, Case{11025, 60, "语音段太短或太长，请重新选定！"}}) {
    SCOPED_TRACE(c.message);
    Session s;
    WriteWav(s.Path("sig.wav"), c.rate, 1, Tone(c.rate, 3.0));
    const ScriptResult r = s.Run("open " + s.Path("sig.wav") + "\nmouse left 21 50\nmouse right " +
                                 std::to_string(c.right_x) + " 50\ndump marked.json\ncommand 40115\ndump d.json\n");
    ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
    const std::vector<Shown> before = Messages(s.Dump("marked.json")), after = Messages(s.Dump("d.json"));
    ASSERT_EQ(after.size(), before.size() + 1) << r.out;
    EXPECT_EQ(after.back(), (Shown{"", c.message, "ok"}));
    EXPECT_EQ(r.out.find("prompt form=DIALOGR"), std::string::npos);
  }
}

// A two-channel microphone for the virtual device (channel 2 at half the level of channel 1): one quiet
// block, three loud ones and enough quiet ones to end the take.
std::map<std::string, std::string> TwoChannelMicrophone(const Session& s) {
  constexpr int kRate = 11025, kBlock = 1100;
  std::vector<int16_t> mic;
  for (int block = 0; block < 11; ++block) {
    const bool loud = block >= 1 && block <= 3;
    for (int i = 0; i < kBlock; ++i) {
      const double wave = std::sin(2 * M_PI * 200 * i / kRate) * (loud ? 3000 : 15);
      mic.push_back(static_cast<int16_t>(wave));
      mic.push_back(static_cast<int16_t>(wave / 2));
    }
  }
  WriteWav(s.Path("mic.wav"), kRate, 2, mic);
  return {{"VOXTREL_AUDIO", "virtual"},
          {"VOXTREL_AUDIO_IN", s.Path("mic.wav")},
          {"VOXTREL_AUDIO_OUT", s.Path("out.wav")},
          {"VOXTREL_AUDIO_SPEED", "40"}};
}

// A take, saved, swapped and saved again: the channels change places and the window shows the signal
// afresh as after the take.
TEST(EditCommands, SwapChannelsExchangesTheChannelsOfATake) {
  Session s;
  const auto env = TwoChannelMicrophone(s);
  const ScriptResult r = s.Run("command 40112\nwait-mode 1 10000\ndump take.json\n" + SaveAs(s, "before.wav") +
                                   "command 40114\ndump swapped.json\n" + SaveAs(s, "after.wav"),
                               {}, env);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  ASSERT_EQ(Int(s.Dump("take.json"), "TwoChannelLoaded"), 1);
  EXPECT_TRUE(Has(Ints(s.Dump("take.json"), "enabled"), kSwapChannels));
  const std::vector<int16_t> before = Samples(s.Path("before.wav")), after = Samples(s.Path("after.wav"));
  ASSERT_EQ(before.size(), after.size());
  ASSERT_GT(before.size(), 2000u);
  bool differ = false;
  for (size_t i = 0; i + 1 < before.size(); i += 2) {
    ASSERT_EQ(after[i], before[i + 1]) << i;
    ASSERT_EQ(after[i + 1], before[i]) << i;
    differ = differ || before[i] != before[i + 1];
  }
  EXPECT_TRUE(differ);
  const QJsonObject swapped = s.Dump("swapped.json");
  EXPECT_EQ(swapped.value("title").toString().toStdString(), std::string(kTitlePrefix) + "新录的语音");
  EXPECT_EQ(Int(swapped, "AnalysisMode"), 1);
  EXPECT_EQ(Int(swapped, "TwoChannelLoaded"), 1);
  EXPECT_GT(Int(swapped, "AmplitudePeak"), 10);
}

// Cutting from two-channel data asks first: No leaves everything as it was, Yes cuts channel 1 and the data
// are one-channel from then on.
TEST(EditCommands, CutOfTwoChannelDataAsksFirst) {
  Session s;
  const auto env = TwoChannelMicrophone(s);
  const std::string mark = "mouse left 100 600\nmouse right 300 600\n";
  const ScriptResult r = s.Run("command 40112\nwait-mode 1 10000\n" + mark + "dump take.json\nanswer no\n" +
                                   "command 40001\ndump no.json\nanswer yes\ncommand 40001\ndump yes.json\n",
                               {}, env);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  const QJsonObject take = s.Dump("take.json");
  ASSERT_EQ(Int(take, "TwoChannelLoaded"), 1);
  const Shown question{"", "此操作将破坏双声道数据的同步，继续吗？", "no"};
  const QJsonObject no = s.Dump("no.json");
  ASSERT_EQ(Messages(no).size(), Messages(take).size() + 1);
  EXPECT_EQ(Messages(no).back(), question);
  EXPECT_EQ(Int(no, "SampleCount"), Int(take, "SampleCount"));
  EXPECT_EQ(Int(no, "TwoChannelLoaded"), 1);
  EXPECT_EQ(Int(no, "LeftMark"), Int(take, "LeftMark"));
  const QJsonObject yes = s.Dump("yes.json");
  EXPECT_EQ(Messages(yes).back(), (Shown{question.caption, question.text, "yes"}));
  EXPECT_EQ(Int(yes, "SampleCount"), Int(take, "SampleCount") - (Int(take, "RightMark") - Int(take, "LeftMark")));
  EXPECT_EQ(Int(yes, "TwoChannelLoaded"), 0);
  EXPECT_FALSE(Has(Ints(yes, "enabled"), kSwapChannels));
}

}  // namespace
}  // namespace voxtrel::testing
