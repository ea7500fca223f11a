// The sound-file commands of the main window: open, open next, save, save as — their dialogs, messages,
// window title and what each refusal leaves unchanged.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <bit>
#include <filesystem>
#include <iterator>

#include <QJsonArray>

#include "dsp/band_curves.h"
#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

// The whole-number state that a refused open must leave alone.
// EachRefusedFileGivesItsMessageAndChangesNothing reads these keys from the dump before the
// refusals and from the one after each refusal, so a key added here is compared in all its cases.
const char* const kValues[] = {"SampleCount", "SampleRate", "ViewStart", "ViewLength", "SelStart", "SelEnd",
                               "LeftMark",    "RightMark",  "AnalysisMode", "AmplitudePeak", "DetailStep"};

// Messages pile up over a whole run, so the last one belongs to the latest command that spoke.
// With no messages Qt hands back an undefined value and toObject() makes it an empty object, so a
// caller's text comparison fails instead of crashing.
QJsonObject LastMessage(const QJsonObject& dump) { return dump.value("messages").toArray().last().toObject(); }

TEST(FileCommands, OpenSetsTitleModeMenuAndDrawsTheBands) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\ndump d.json\nsave-image main m.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("open-dialog title=\"打开声音文件\""), std::string::npos) << r.out;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(d.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + DemoPath());
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_EQ(Int(d, "SampleRate"), 11025);
  EXPECT_EQ(Int(d, "ViewLength"), Int(d, "SampleCount"));  // 3.3 s fit on the screen
  EXPECT_EQ(Int(d, "LeftMark"), -1000);
  EXPECT_EQ(Int(d, "DetailStep"), 11);
  EXPECT_GT(Int(d, "AmplitudePeak"), 10);
  EXPECT_TRUE(d.value("messages").toArray().isEmpty());
  // The loaded-signal state of the commands this window carries out; the others wait for their handlers.
  EXPECT_EQ(Ints(d, "enabled"), (std::vector<int>{kOpenSound,
                                                  kSaveSound,
                                                  kSaveSoundAs,
                                                  kExit,
                                                  kWideBandSpectrogram,
                                                  kNarrowBandSpectrogram,
                                                  kLpcSpectrum,
                                                  kHomomorphicSpectrum,
                                                  kCepstrum,
                                                  kFormants,
                                                  kFrameParameters,
                                                  kSettings,
                                                  kFastPitch,
                                                  kHelp,
                                                  kStartAutoStop,
                                                  kFrequencyPitch,
                                                  kAbout,
                                                  kChooseArea,
                                                  kHintToggle,
                                                  kStartManualStop,
                                                  kPlayAll,
                                                  kSelectAll,
                                                  kEnterPitchStatistics,
                                                  kTonePatternAxes,
                                                  kCurveKind,
                                                  kCorrectPitchNarrowBand,
                                                  kShowPitchData,
                                                  kInsertText,
                                                  kClearInsertedText,
                                                  kShowInsertedText,
                                                  kAddVowelPoint,
                                                  kClearVowelChart,
                                                  kAddVowelPointByHand,
                                                  kAddVowelStatistics,
                                                  kShowVowelStatistics,
                                                  kFilterBankSpectrogram,
                                                  kShowFormantData,
                                                  kVowelMarkerShape,
                                                  kShowVowelChart,
                                                  kShowDurations,
                                                  kIpaIndex,
                                                  kOpenIpaFile,
                                                  kShowVowelChartData,
                                                  kPalatogramIndex,
                                                  kPalatogramIntroduction,
                                                  kLoadMeanVowels,
                                                  kCompareFrames,
                                                  kLongTermSpectrum,
                                                  kOpenNext,
                                                  kConsonantFrame,
                                                  kConsonantSegment,
                                                  kConvertRate,
                                                  kRepeatPitch,
                                                  kGainTest,
                                                  kLabels,
                                                  kIntonation,
                                                  kCorrectPitchCepstrum,
                                                  kShowConsonantData,
                                                  kOpenTwoChannelWav,
                                                  kStartTwoChannel,
                                                  kRecentFile1,  // the file just opened
                                                  kExportPitchTier,
                                                  kImportPraatPitch,
                                                  kExportTextGrid,
                                                  kImportTextGrid}));
  const std::vector<int> rules = Ints(d, "ruleEnabled");
  for (int code : {kFastPitch, kWideBandSpectrogram, kFrameParameters, kSettings, kPlayAll, kLabels}) {
    EXPECT_NE(std::find(rules.begin(), rules.end(), code), rules.end()) << code;
  }
  for (int code : {kPlayRange, kCut, kForwardToMark, kStopRecording})
    EXPECT_EQ(std::find(rules.begin(), rules.end(), code), rules.end()) << code;

  // The frames of the top band (19, 10)–(1261, 105), the pitch panel and the detail band (19, 415)–(1261, 800).
  const QImage m = s.Image("m.png");
  const QRgb black = qRgb(0, 0, 0);
  for (int y : {30, 80}) {
    EXPECT_EQ(m.pixel(19, y), black) << y;
    EXPECT_EQ(m.pixel(1260, y), black) << y;
  }
  for (int y : {200, 300}) EXPECT_EQ(m.pixel(19, y), black) << y;
  for (int y : {500, 700}) {
    EXPECT_EQ(m.pixel(19, y), black) << y;
    EXPECT_EQ(m.pixel(1260, y), black) << y;
  }
  EXPECT_EQ(m.pixel(600, 10), black);
  EXPECT_EQ(m.pixel(600, 415), black);
  // The waveform is drawn in the detail band and the overview in the top band.
  EXPECT_GT(NonWhite(m, 20, 440, 1260, 780), 1000);
  EXPECT_GT(NonWhite(m, 20, 30, 400, 90), 500);
}

TEST(FileCommands, EachRefusedFileGivesItsMessageAndChangesNothing) {
  Session s;
  WriteBytes(s.Path("text.wav"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0, 0, 0, 0, 0, 0, 0});
  WriteWav(s.Path("twelve.wav"), 11025, 1, Tone(11025, 0.5), 12, 2);
  WriteWav(s.Path("three.wav"), 11025, 3, Tone(11025, 0.5), 16, 6);
  WriteWav(s.Path("fast.wav"), 384000, 1, Tone(11025, 0.5));
  WriteWav(s.Path("float.wav"), 11025, 1, Tone(11025, 0.5));
  std::vector<uint8_t> float_bytes = ReadBytes(s.Path("float.wav"));
  float_bytes[20] = 3;  // IEEE float of 16 bits: no float format there is
  WriteBytes(s.Path("float.wav"), float_bytes);
  ASSERT_EQ(::mkfifo(s.Path("pipe.wav").c_str(), 0600), 0);  // would block an open that waits for a writer
  const struct {
    std::string open;  // empty: the dialog is cancelled
    const char* caption;
    const char* text;
  } cases[] = {
      {"", "文件夹或文件名错误", "文件夹或文件名不对"},
      {s.Path("missing.wav"), "", "文件打开错误"},
      {s.Path("text.wav"), "", "不是 wav 文件"},
      {s.Path("twelve.wav"), "", "不是单/双声道16位 .wav 文件！\n文件格式：12 位整数，1 个声道，11,025 Hz"},
      {s.Path("three.wav"), "", "不是单/双声道16位 .wav 文件！\n文件格式：16 位整数，3 个声道，11,025 Hz"},
      {s.Path("fast.wav"), "",
       "wav 文件的采样率不对（应在 1 到 192000 Hz 之间）\n文件格式：16 位整数，1 个声道，384,000 Hz"},
      {s.Path("float.wav"), "", "不是单/双声道16位 .wav 文件！\n文件格式：16 位浮点，1 个声道，11,025 Hz"},
      {s.Path("pipe.wav"), "", "文件打开错误"},
  };
  std::string script = "open " + DemoPath() + "\ndump before.json\nsave-image main before.png\n";
  int i = 0;
  for (const auto& c : cases) {
    script += c.open.empty() ? "answer cancel\ncommand 110\n" : "open " + c.open + "\n";
    script += "dump after" + std::to_string(i) + ".json\nsave-image main after" + std::to_string(i) + ".png\n";
    ++i;
  }
  ScriptResult r = s.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject before = s.Dump("before.json");
  const QImage before_image = s.Image("before.png");
  i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QJsonObject after = s.Dump("after" + std::to_string(i) + ".json");
    const QJsonObject m = LastMessage(after);
    EXPECT_EQ(m.value("caption").toString(), QString::fromUtf8(c.caption));
    EXPECT_EQ(m.value("text").toString(), QString::fromUtf8(c.text));
    EXPECT_EQ(m.value("icon").toString(), QStringLiteral("error"));
    EXPECT_EQ(after.value("messages").toArray().size(), i + 1);
    for (const char* key : kValues) EXPECT_EQ(Int(after, key), Int(before, key)) << key;
    EXPECT_EQ(after.value("title"), before.value("title"));
    EXPECT_EQ(Ints(after, "enabled"), Ints(before, "enabled"));
    EXPECT_TRUE(s.Image("after" + std::to_string(i) + ".png") == before_image);
    ++i;
  }
}

// The path goes in as a program argument here, not through the open command. Opening a pipe for
// reading normally blocks until someone writes to it, and nobody does here, so a start that waited
// would never reach the script's dump.
TEST(FileCommands, ANamedPipeGivenAtStartIsRefusedAtOnce) {
  Session s;
  ASSERT_EQ(::mkfifo(s.Path("x.wav").c_str(), 0600), 0);
  ScriptResult r = s.Run("dump d.json\n", {s.Path("x.wav")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(LastMessage(s.Dump("d.json")).value("text").toString(), QStringLiteral("文件打开错误"));
  EXPECT_EQ(Int(s.Dump("d.json"), "SampleCount"), 0);
}

TEST(FileCommands, RefusedOpenOnTheStartScreenKeepsTheStartScreen) {
  Session s;
  ScriptResult r = s.Run("open " + s.Path("missing.wav") + "\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  // 0 is the mode of the start screen; a successful open would have made it 1. The list below
  // holds just the commands that are enabled without a signal.
  EXPECT_EQ(Int(d, "AnalysisMode"), 0);
  EXPECT_EQ(Ints(d, "enabled"),
            (std::vector<int>{kOpenSound, kExit, kSettings, kHelp, kStartAutoStop, kAbout, kStartManualStop,
                              kOpenIpaFile, kPalatogramIndex, kPalatogramIntroduction, kGainTest, kOpenTwoChannelWav,
                              kStartTwoChannel}));
}

TEST(FileCommands, SaveAsWritesTheSignalAndRetitles) {
  Session s;
  // The name is given without an extension, and the title below shows that ".wav" was added. No
  // answer is queued for the question whether to save the pitch data, which then counts as no, so
  // the copy carries no pitch trailer and keeps the demo's size.
  ScriptResult r = s.Run("open " + DemoPath() + "\nanswer-file " + s.Path("copy") +
                         "\ncommand 130\ndump d.json\ncommand 120\ndump e.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("save-dialog title=\"文件换名存为...\""), std::string::npos) << r.out;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(d.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + s.Path("copy.wav"));
  const std::vector<uint8_t> demo = ReadBytes(DemoPath());
  const std::vector<uint8_t> copy = ReadBytes(s.Path("copy.wav"));
  // The sizes must agree before the comparison below, because std::equal takes its length from the
  // demo alone and would read past the end of a shorter copy. Its offset is the 44-byte header
  // plus 100 samples of 2 bytes.
  ASSERT_EQ(copy.size(), demo.size());
  // The samples are written as read, except the first 100, which every load clears.
  EXPECT_TRUE(std::equal(demo.begin() + 44 + 200, demo.end(), copy.begin() + 44 + 200));
  // 120 then saves under the same name without asking.
  size_t dialogs = 0;
  // The save by 130 accounts for the one dialog; a second would mean that 120 had asked as well.
  for (size_t at = r.out.find("save-dialog"); at != std::string::npos; at = r.out.find("save-dialog", at + 1)) ++dialogs;
  EXPECT_EQ(dialogs, 1u) << r.out;
  EXPECT_EQ(s.Dump("e.json").value("title"), d.value("title"));
}

// The case of a full disk as the user meets it: "save as" over an older take on a disk with too little room
// keeps the older take whole and says that the disk is full, not that the name is wrong.
TEST(FileCommands, SaveOntoAFullDiskKeepsTheOldFileAndSaysTheDiskIsFull) {
  Session s;
  const std::string small = s.Path("small");
  std::filesystem::create_directory(small);
  // Mounting needs privileges, so where they are missing the test is skipped. 64k is 65,536 bytes,
  // while 3 s at 11,025 Hz take 44 + 2 · 33,075 = 66,194: the new take cannot fit even if the old
  // one were deleted first.
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  std::vector<uint8_t> old(40'000);
  // A running pattern, wrapped to a byte, so that a partly overwritten or shortened file differs
  // from the original.
  for (size_t i = 0; i < old.size(); ++i) old[i] = uint8_t(i * 13);
  WriteBytes(small + "/take1.wav", old);
  WriteWav(s.Path("three.wav"), 11025, 1, Tone(11025, 3.0));
  // Yes to writing over the existing take.
  ScriptResult r = s.Run("open " + s.Path("three.wav") + "\nanswer-file " + small +
                         "/take1.wav\nanswer yes\ncommand 130\ndump d.json\n");
  // The file has to be read before the unmount below, which takes the tmpfs and its contents away.
  const std::vector<uint8_t> after = ReadBytes(small + "/take1.wav");
  // A default-made directory_iterator is the end of the listing, so this counts the entries. One
  // entry means that the failed save left no partial or temporary file beside the take.
  const auto entries = std::distance(std::filesystem::directory_iterator(small), {});
  ::umount(small.c_str());
  // Asserted only after the unmount: a failing ASSERT leaves the test at once and would leave the
  // disk mounted.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  const QJsonObject m = LastMessage(d);
  EXPECT_EQ(m.value("text").toString(), QStringLiteral("磁盘已满，声音文件没有保存，原有的文件没有改动"));
  EXPECT_EQ(m.value("caption").toString(), QStringLiteral("文件写入错误"));
  EXPECT_EQ(m.value("icon").toString(), QStringLiteral("error"));
  EXPECT_TRUE(after == old);
  EXPECT_EQ(entries, 1);
  // A failed save does not take over the new name; the window still belongs to the file it opened.
  EXPECT_TRUE(d.value("title").toString().endsWith(QString::fromStdString(s.Path("three.wav"))));
}

TEST(FileCommands, CancelledSaveWritesNothing) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\nanswer cancel\ncommand 130\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The caption is the one a cancelled open gives, but the text goes on to ask for another choice.
  const QJsonObject m = LastMessage(s.Dump("d.json"));
  EXPECT_EQ(m.value("caption").toString(), QStringLiteral("文件夹或文件名错误"));
  EXPECT_EQ(m.value("text").toString(), QStringLiteral("文件夹或文件名不对，请重选"));
}

// A RIFF/WAVE file of one channel at `rate` whose fmt chunk has `tag` and `bits`, holding `data`.
std::vector<uint8_t> WavOf(uint16_t tag, uint16_t bits, int32_t rate, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  const auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(36 + static_cast<uint32_t>(data.size()), 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(tag, 2);
  put(1, 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate) * bits / 8, 4);
  put(bits / 8, 2);
  put(bits, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(static_cast<uint32_t>(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A 24-bit and a float file open with their samples: the title says what was converted, clipped floats are
// told once, and saving the 24-bit signal asks for a new name and writes 16 bits there.
TEST(FileCommands, TwentyFourBitAndFloatFilesOpenConverted) {
  Session s;
  const std::vector<int16_t> tone = Tone(16000, 1.0);
  std::vector<uint8_t> deep, floats;
  for (int16_t v : tone) {
    const uint32_t wide = static_cast<uint32_t>(v * 256 + 0x55);  // low byte rounds away
    deep.insert(deep.end(), {uint8_t(wide), uint8_t(wide >> 8), uint8_t(wide >> 16)});
  }
  for (size_t i = 0; i < tone.size(); ++i) {
    const float f = i % 4000 == 0 ? 1.25f : tone[i] / 32767.0f;  // 4 samples beyond full scale
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    floats.insert(floats.end(), {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)});
  }
  WriteBytes(s.Path("deep.wav"), WavOf(1, 24, 16000, deep));
  WriteBytes(s.Path("float.wav"), WavOf(3, 32, 16000, floats));
  const std::vector<uint8_t> original = ReadBytes(s.Path("deep.wav"));
  ScriptResult r = s.Run("open " + s.Path("deep.wav") + "\ndump a.json\nanswer-file " + s.Path("copy.wav") +
                         "\ncommand 120\ndump b.json\nopen " + s.Path("float.wav") + "\ndump c.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject a = s.Dump("a.json");
  EXPECT_EQ(a.value("title").toString().toStdString(),
            "Voxtrel(沃克斯特) -- " + s.Path("deep.wav") + "（由 24 位整数转为 16 位）");
  EXPECT_EQ(Int(a, "SampleCount"), 16000);
  EXPECT_EQ(Int(a, "SampleRate"), 16000);
  EXPECT_TRUE(a.value("messages").toArray().isEmpty());
  // Save asked for a name (as "save as"), left the 24-bit file alone and wrote the samples in 16 bits.
  EXPECT_NE(r.out.find("save-dialog title=\"文件换名存为...\""), std::string::npos) << r.out;
  EXPECT_EQ(ReadBytes(s.Path("deep.wav")), original);
  const std::vector<uint8_t> copy = ReadBytes(s.Path("copy.wav"));
  ASSERT_EQ(copy.size(), 44u + 2 * tone.size());
  EXPECT_EQ(copy[34], 16);
  for (size_t i = 100; i < tone.size(); ++i) {  // the first 100 are cleared by every open
    ASSERT_EQ(static_cast<int16_t>(copy[44 + 2 * i] | (copy[45 + 2 * i] << 8)), tone[i]) << i;
  }
  EXPECT_EQ(s.Dump("b.json").value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + s.Path("copy.wav"));

  const QJsonObject c = s.Dump("c.json");
  EXPECT_EQ(c.value("title").toString().toStdString(),
            "Voxtrel(沃克斯特) -- " + s.Path("float.wav") + "（由 32 位浮点转为 16 位）");
  // The open of the float file added one message: the clipping notice.
  const QJsonArray messages = c.value("messages").toArray();
  ASSERT_EQ(messages.size(), s.Dump("b.json").value("messages").toArray().size() + 1);
  EXPECT_EQ(messages.last().toObject().value("text").toString().toStdString(),
            "有 4 个浮点样本超出 16 位的范围，已削波（不是数值的样本记为 0）");
  EXPECT_EQ(messages.last().toObject().value("icon").toString(), QStringLiteral("none"));
}

TEST(FileCommands, SavingChannelOneOfATwoChannelFileAsksForANewName) {
  Session s;
  std::vector<int16_t> stereo;
  // The channels are interleaved, left value first. The second is the first inverted at half
  // level, so that the two are different signals.
  for (int16_t v : Tone(11025, 1.0)) {
    stereo.push_back(v);
    stereo.push_back(static_cast<int16_t>(-v / 2));
  }
  WriteWav(s.Path("stereo.wav"), 11025, 2, stereo);
  const std::vector<uint8_t> original = ReadBytes(s.Path("stereo.wav"));
  // Command 120 normally saves without asking, but here it must ask both times: the first dialog
  // is cancelled and the second gets left.wav. Cancelling must not make the original's name
  // acceptable for the next save.
  ScriptResult r = s.Run("open " + s.Path("stereo.wav") + "\ndump d.json\nanswer cancel\ncommand 120\n" +
                         "answer-file " + s.Path("left.wav") + "\ncommand 120\ndump e.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(LastMessage(d).value("text").toString(), QStringLiteral("双声道16位 .wav 文件,只调入一个声道！"));
  // One second of one channel: the file holds 11,025 pairs, that is 22,050 values, and only half
  // of them are loaded.
  EXPECT_EQ(Int(d, "SampleCount"), 11025);
  EXPECT_EQ(Int(d, "TwoChannelLoaded"), 0);
  // Neither the cancelled save nor the saved one touched the two-channel original.
  EXPECT_EQ(ReadBytes(s.Path("stereo.wav")), original);
  const QJsonObject e = s.Dump("e.json");
  EXPECT_EQ(e.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + s.Path("left.wav"));
  const std::vector<uint8_t> left = ReadBytes(s.Path("left.wav"));
  EXPECT_EQ(left.size(), 44u + 2 * 11025);
  // Byte 22 is the low byte of the channel count in the WAV header.
  EXPECT_EQ(left[22], 1);  // one channel
}

TEST(FileCommands, LongFileChoosesItsStartAndIsNotSavedOverItself) {
  Session s;
  // 150 s at 11,025 Hz: more than the store holds.
  const int rate = 11025;
  std::vector<int16_t> samples(static_cast<size_t>(rate) * 150);
  // Each sample tells where it came from: the second it lies in times 100, plus a square wave that
  // switches between 0 and 1000 every 20 samples. The largest value, 149 · 100 + 1000 = 15,900,
  // stays within 16 bits.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i / rate) * 100 + 1000 * ((i / 20) % 2));
  WriteWav(s.Path("long.wav"), rate, 1, samples);
  const std::vector<uint8_t> original = ReadBytes(s.Path("long.wav"));
  // The 500 is queued before the open because the prompt for the start comes while that command is
  // still running. The first 120 finds no queued answer; the second finds part.wav.
  ScriptResult r = s.Run("answer-text 500\nopen " + s.Path("long.wav") + "\ndump d.json\ncommand 120\n" +
                         "answer-file " + s.Path("part.wav") + "\ncommand 120\ndump e.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("prompt form=DIALOG4 title=\" 选择所需的地点\" shown=\"150\" answer=\"500\""), std::string::npos)
      << r.out;
  const QJsonObject d = s.Dump("d.json");
  const QJsonArray messages = d.value("messages").toArray();
  ASSERT_GE(messages.size(), 1);
  EXPECT_EQ(messages[0].toObject().value("text").toString(), QStringLiteral("长文件，选择调入起点"));
  // 500 s is past the end: the start becomes T − 3 = 147 s, and the last 3 s are read.
  EXPECT_EQ(Int(d, "SampleCount"), 3 * rate);
  // Positions count from the first sample held, not from the start of the file, so the view begins
  // at 0 although the data come from 147 s.
  EXPECT_EQ(Int(d, "ViewStart"), 0);
  // The first save asked for a name (cancelled by the empty queue), the second wrote part.wav.
  EXPECT_NE(r.out.find("save-dialog title=\"文件换名存为...\" answer=cancel"), std::string::npos) << r.out;
  EXPECT_EQ(ReadBytes(s.Path("long.wav")), original);
  const std::vector<uint8_t> part = ReadBytes(s.Path("part.wav"));
  ASSERT_EQ(part.size(), 44u + 2 * 3 * rate);
  // Sample 200 is past the first 100, which the load clears. In the long file it is sample 147 ·
  // 11,025 + 200 = 1,620,875; divided by 20 that is 81,043, which is odd, so 14,700 + 1000 =
  // 15,700 is expected.
  EXPECT_EQ(part[44 + 2 * 200] | (part[44 + 2 * 200 + 1] << 8), 14700 + 1000 * ((147 * rate + 200) / 20 % 2));
}

// Each 40093 raises the number in the name of the current file by one: ma3 leads to ma4, and ma4
// to the missing ma5.
TEST(FileCommands, OpenNextFollowsTheNumbering) {
  Session s;
  WriteWav(s.Path("ma3.wav"), 16000, 1, Tone(16000, 1.0));
  // Two seconds at 8,000 Hz make 16,000 samples, the same count as ma3.wav has, so the title, the
  // rate and the detail step are what tell the two files apart.
  WriteWav(s.Path("ma4.wav"), 8000, 1, Tone(8000, 2.0));
  ScriptResult r = s.Run("open " + s.Path("ma3.wav") + "\ncommand 40093\ndump d.json\ncommand 40093\ndump e.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  EXPECT_EQ(d.value("title").toString().toStdString(), "Voxtrel(沃克斯特) -- " + s.Path("ma4.wav"));
  EXPECT_EQ(Int(d, "SampleRate"), 8000);
  EXPECT_EQ(Int(d, "SampleCount"), 16000);
  EXPECT_EQ(Int(d, "DetailStep"), 8);
  // ma5.wav does not exist: the message, and ma4 stays loaded.
  const QJsonObject e = s.Dump("e.json");
  EXPECT_EQ(LastMessage(e).value("text").toString(), QStringLiteral("文件打开错误"));
  EXPECT_EQ(e.value("title"), d.value("title"));
  EXPECT_EQ(Int(e, "SampleCount"), 16000);
}

}  // namespace
}  // namespace voxtrel::testing

namespace voxtrel::testing {
namespace {

// A next file without a WAV header is still taken in as raw samples. Such a file must not be
// overwritten by a plain save, so 120 has to ask for a name.
TEST(FileCommands, HeadlessNextFileKeepsTheRateAndIsNotSavedOverItself) {
  Session s;
  WriteWav(s.Path("ma3.wav"), 16000, 1, Tone(16000, 1.0));
  // ma4.wav holds raw samples: 10,044 bytes, read from byte 44 without the last 24 samples.
  std::vector<uint8_t> raw(10044);
  // The bytes begin 0, 7, 14, 21, which is no RIFF signature, so the file cannot pass for a WAV.
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>((i * 7) % 251);
  WriteBytes(s.Path("ma4.wav"), raw);
  ScriptResult r = s.Run("open " + s.Path("ma3.wav") + "\ncommand 40093\ndump d.json\ncommand 120\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  // 10,044 bytes less the first 44 leave 10,000, or 5,000 samples, and the last 24 of them are
  // dropped. The file states no rate of its own, so the 16,000 Hz of ma3.wav stay in force.
  EXPECT_EQ(Int(d, "SampleCount"), 5000 - 24);
  EXPECT_EQ(Int(d, "SampleRate"), 16000);
  EXPECT_NE(r.out.find("save-dialog title=\"文件换名存为...\" answer=cancel"), std::string::npos) << r.out;
  EXPECT_EQ(ReadBytes(s.Path("ma4.wav")), raw);
}

TEST(FileCommands, OpenedDemoShowsItsPitchLineAtPitchToY) {
  Session s;
  ScriptResult r = s.Run("open " + DemoPath() + "\ndump d.json\nsave-image main m.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  const QJsonArray pitch = d.value("PitchCurve").toArray();
  // One pitch value for each hundredth of a second of the view, in whole-number division. That
  // matches the panel's 100 columns a second, so value i is drawn at x = 20 + i.
  ASSERT_EQ(pitch.size(), Int(d, "ViewLength") * 100 / 11025);
  const QImage m = s.Image("m.png");
  int voiced = 0;
  int on_line = 0;
  // The loop stops one short of the end because each step also looks at the next value.
  for (int i = 0; i + 1 < pitch.size(); ++i) {
    const double v = pitch[i].toDouble();
    const double next = pitch[i + 1].toDouble();
    EXPECT_GE(v, 0.0) << i;  // every column of the view was analysed
    if (v <= 10.0 || next <= 1.0) continue;  // a stretch's last point is a line's excluded end
    ++voiced;
    const int y = PitchToY(v, 11025, 260, 395);
    // The comparison adds 1 when the pixel at the computed height has the red of the pitch line.
    // The final check wants this for all the points counted as voiced, so one misplaced point
    // fails the test.
    on_line += m.pixel(20 + i, y) == qRgb(200, 0, 0);
  }
  // The demo's four syllables are voiced for most of their length.
  EXPECT_GT(voiced, 120);
  EXPECT_EQ(on_line, voiced);
}

}  // namespace
}  // namespace voxtrel::testing

namespace voxtrel::testing {
namespace {

// Three files are opened in one run and the messages add up: one after the silent file, two after
// the high rate, and still two after the short one.
TEST(FileCommands, ViewAnalysisWarnsAboutSilenceAndHighRates) {
  Session s;
  WriteWav(s.Path("silent.wav"), 11025, 1, std::vector<int16_t>(11025, 0));
  WriteWav(s.Path("high.wav"), 44100, 1, Tone(44100, 1.0));
  WriteWav(s.Path("short.wav"), 11025, 1, Tone(11025, 0.1));
  ScriptResult r = s.Run("open " + s.Path("silent.wav") + "\ndump a.json\nopen " + s.Path("high.wav") +
                         "\ndump b.json\nopen " + s.Path("short.wav") + "\ndump c.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonArray a = s.Dump("a.json").value("messages").toArray();
  ASSERT_EQ(a.size(), 1);
  EXPECT_EQ(a[0].toObject().value("text").toString(), QStringLiteral("无有效波形数据！"));
  EXPECT_EQ(a[0].toObject().value("icon").toString(), QStringLiteral("error"));
  const QJsonObject b = s.Dump("b.json");
  ASSERT_EQ(b.value("messages").toArray().size(), 2);
  const QJsonObject high = b.value("messages").toArray()[1].toObject();
  EXPECT_EQ(high.value("caption").toString(), QStringLiteral("提示"));
  EXPECT_TRUE(high.value("text").toString().startsWith(QStringLiteral("\t采样频率太高")));
  EXPECT_EQ(Int(b, "DetailStep"), 44);
  const std::vector<int> rules = Ints(b, "ruleEnabled");
  EXPECT_EQ(std::find(rules.begin(), rules.end(), 212), rules.end());  // frame tools need a lower rate
  // A view shorter than 2000 samples is loaded but not analysed further.
  const QJsonObject c = s.Dump("c.json");
  // A tenth of a second is 1,102.5 samples, cut to 1,102, well under the 2,000 that the analysis
  // needs.
  EXPECT_EQ(Int(c, "SampleCount"), 1102);
  EXPECT_EQ(c.value("messages").toArray().size(), 2);
}

TEST(FileCommands, PitchTrailerIsSavedOnYesAndReadBack) {
  Session s;
  // The demo is saved twice. The queued "yes" is used up by the pitch question of the first save,
  // so the second save's question finds no answer and counts as no. Reopening both files then
  // shows what each one kept.
  ScriptResult r = s.Run("open " + DemoPath() + "\ndump a.json\nanswer-file " + s.Path("with") +
                         "\nanswer yes\ncommand 130\nanswer-file " + s.Path("without.wav") + "\ncommand 130\n" +
                         "open " + s.Path("with.wav") + "\ndump b.json\nopen " + s.Path("without.wav") + "\ndump c.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject a = s.Dump("a.json");
  const QJsonObject b = s.Dump("b.json");
  const QJsonArray messages = b.value("messages").toArray();
  // Both messages are the questions of the two saves; opening with.wav adds none.
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0].toObject().value("caption").toString(), QStringLiteral("保存基频？"));
  EXPECT_EQ(messages[0].toObject().value("text").toString(), QStringLiteral("本文件的基频数据已求出，保存吗（Yes/No)?"));
  EXPECT_EQ(messages[0].toObject().value("answer").toString(), QStringLiteral("yes"));
  EXPECT_EQ(messages[1].toObject().value("answer").toString(), QStringLiteral("no"));
  EXPECT_EQ(Int(b, "PitchLoaded"), 1);
  // The reloaded curve must equal the computed one value for value, so the trailer may not round
  // what the dump shows.
  EXPECT_EQ(b.value("PitchCurve"), a.value("PitchCurve"));
  EXPECT_EQ(Int(s.Dump("c.json"), "PitchLoaded"), 0);
  const std::vector<uint8_t> with = ReadBytes(s.Path("with.wav"));
  const std::vector<uint8_t> without = ReadBytes(s.Path("without.wav"));
  EXPECT_GT(with.size(), without.size());
}

}  // namespace
}  // namespace voxtrel::testing
