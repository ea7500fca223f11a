// Marks, readouts, paging and the navigation commands of the main window, through the script mode on a
// 1280 × 1024 screen (ClientWidth 1260, ClientHeight 800, DetailTop 395; 11,025 Hz: one screen is 136,710
// samples, one detail band 1240 · 11 = 13,640).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <map>

#include "voxtrel_script.h"
#include "workspace/command_codes.h"

namespace voxtrel::testing {
namespace {

// Plays short scripts of clicks, keys and commands in the program and checks the JSON dumps
// written along the way. Each test has its own Session, whose folder holds the generated WAV file,
// the dumps and the pictures. Run plays the whole script first, and the checks then compare the
// snapshots taken at its dump lines. A dump shows the state left by the actions above it, so
// moving a script line changes what the later checks mean. Has looks up a command code in a dumped
// list.
bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

TEST(MouseKeys, ClicksInBothBandsSetMarksRangesAndReadout) {
  Session s;
  WriteWav(s.Path("tone.wav"), 11025, 1, Tone(11025, 20.0));
  // The picture is saved while both detail marks stand; the top-band clicks after it take the
  // range away from them.
  ScriptResult r = s.Run("open " + s.Path("tone.wav") + "\nmouse left 120 50\nmouse right 620 50\ndump top.json\n" +
                         "mouse left 120 600\ndump left.json\nmouse right 220 600\ndump detail.json\n" +
                         "save-image main m.png\nmouse right 2000 50\nmouse right 630 50\ndump far.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject top = s.Dump("top.json");
  EXPECT_EQ(Int(top, "SelStart"), 11025);
  // Multiplying first keeps the quarter sample of a column (110.25): 600 · 11025 / 100 is 66,150,
  // while 600 · (11025 / 100) would be 66,000.
  EXPECT_EQ(Int(top, "SelEnd"), 600 * 11025 / 100);
  EXPECT_EQ(Int(top, "RangeStart"), 11025);
  EXPECT_EQ(Int(top, "RangeEnd"), 66150);
  EXPECT_EQ(Int(top, "AnalysisMode"), 1);
  EXPECT_TRUE(Has(Ints(top, "ruleEnabled"), kPlayRange));
  EXPECT_TRUE(Has(Ints(top, "ruleEnabled"), kSaveFormantData));

  // The left detail mark alone is no editing range.
  const QJsonObject left = s.Dump("left.json");
  EXPECT_EQ(Int(left, "LeftMark"), 100 * 11 + 11025);
  EXPECT_FALSE(Has(Ints(left, "ruleEnabled"), kCut));
  // The top-band range allowed playing in the dump before, so the left detail click has also put
  // that range out of use.
  EXPECT_FALSE(Has(Ints(left, "ruleEnabled"), kPlayRange));

  const QJsonObject detail = s.Dump("detail.json");
  EXPECT_EQ(Int(detail, "RightMark"), 200 * 11 + 11025);
  // The detail pair replaces the top-band pair as the range: 12,125 … 13,225 is 1,100 samples, or
  // 99.8 ms at 11,025 Hz.
  EXPECT_EQ(Int(detail, "RangeStart"), 12125);
  EXPECT_EQ(Int(detail, "RangeEnd"), 13225);
  for (int code : {kCut, kCopy, kClearSelection, kAmplify, kAttenuate, kSaveSegment, kAddDuration, kPlayRange,
                   kPlayReverse, kSynthesizePitch}) {
    EXPECT_TRUE(Has(Ints(detail, "ruleEnabled"), code)) << code;
  }
  // The readout "该段长度=99.8ms" and "幅度积=…" at (1108, 764) and (1108, 782).
  const QImage m = s.Image("m.png");
  // Counting non-white pixels shows that something is drawn in each row, not that the text is
  // right.
  EXPECT_GT(NonWhite(m, 1108, 764, 1250, 780), 50);
  EXPECT_GT(NonWhite(m, 1108, 782, 1250, 798), 50);

  // A right click beyond the signal's end (outside the band) changes nothing; inside it is clamped.
  const QJsonObject far = s.Dump("far.json");
  EXPECT_EQ(Int(far, "SelEnd"), 610 * 11025 / 100);
  // The start is back from 12,125 to the top band's left mark: a right click up there makes the
  // top-band pair the range again.
  EXPECT_EQ(Int(far, "RangeStart"), 11025);
}

TEST(MouseKeys, ThumbKeysAndCommandsPageTheView) {
  Session s;
  WriteWav(s.Path("long.wav"), 11025, 1, Tone(11025, 60.0, 4000));
  // 661,500 samples: the thumb is trunc(1220 · 136,710 / 661,500) = 252 pixels wide, at x = 30 … 282.
  ScriptResult r = s.Run("open " + s.Path("long.wav") + "\nmouse left 100 115\ndump drag.json\nmove 400 115\n" +
                         "mouse-up 400 115\ndump thumb.json\nkey Left\ndump left.json\ncommand 40014\n" +
                         "dump back.json\nanswer-text 30\ncommand 40027\ndump goto.json\nmouse left 1000 115\n" +
                         "dump page.json\nkey x\ndump zoom.json\nkey S\nkey s\ndump out.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // This dump falls between press and release, while the thumb is held; after the release the mode
  // is 1 again.
  EXPECT_EQ(Int(s.Dump("drag.json"), "AnalysisMode"), 29);
  const QJsonObject thumb = s.Dump("thumb.json");
  // From x = 100 to 400 the thumb travels 300 pixels, counted as position 301 of 1,221:
  // 199,111,500 / 1,221 = 163,072 after truncation. The product still fits an int, but a file of
  // more than about 7 million samples would overflow it here.
  const int dragged = 301 * 661500 / 1221;
  EXPECT_EQ(Int(thumb, "AnalysisMode"), 1);
  EXPECT_EQ(Int(thumb, "ViewStart"), dragged);
  EXPECT_EQ(Int(thumb, "SelStart"), dragged);
  EXPECT_EQ(Int(thumb, "ViewLength"), 136710);
  for (int code : {kForwardToMark, kBackOneScreen, kGoToPlace})
    EXPECT_TRUE(Has(Ints(thumb, "enabled"), code)) << code;

  // Left from SelStart = ViewStart goes back one screen.
  EXPECT_EQ(Int(s.Dump("left.json"), "ViewStart"), dragged - 136710);
  EXPECT_EQ(Int(s.Dump("left.json"), "SelStart"), dragged - 136710);
  // Only 163,072 − 136,710 = 26,362 samples lie before the view, less than one screen, so the
  // start ends at 0 and not below it.
  EXPECT_EQ(Int(s.Dump("back.json"), "ViewStart"), 0);

  const QJsonObject go = s.Dump("goto.json");
  EXPECT_EQ(Int(go, "ViewStart"), 30 * 11025);
  EXPECT_EQ(Int(go, "SelStart"), 30 * 11025);
  // The answer stands in the script before the command that asks for it; a recorded dialog shows
  // that the question really came up.
  ASSERT_FALSE(go.value("dialogs").toArray().isEmpty());

  // Right of the thumb: forward one screen.
  EXPECT_EQ(Int(s.Dump("page.json"), "ViewStart"), 30 * 11025 + 136710);
  EXPECT_EQ(Int(s.Dump("zoom.json"), "DetailStep"), 5);
  // From 5, one doubling would give only 10, so reaching 20 takes both presses, the capital S and
  // the small one.
  EXPECT_EQ(Int(s.Dump("out.json"), "DetailStep"), 20);
}

TEST(MouseKeys, HighRateFileLeavesFrameAndVowelItemsGrayed) {
  Session s;
  WriteWav(s.Path("high.wav"), 44100, 1, Tone(44100, 2.0));
  ScriptResult r = s.Run("open " + s.Path("high.wav") + "\nmouse left 120 50\nmouse right 1000 50\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<int> rules = Ints(s.Dump("d.json"), "ruleEnabled");
  for (int code : {kFrameParameters, kCompareFrames, kVowelSegmentChart, kSaveFormantData, kShowFormantData,
                   kAddVowelPoint, kUndoVowelPoint, kVowelMarkerShape, kClearVowelChart, kLoadMeanVowels,
                   kSaveVowelChart, kShowVowelChart, kShowVowelChartData, kAddVowelPointByHand,
                   kAddVowelStatistics, kShowVowelStatistics}) {
    EXPECT_FALSE(Has(rules, code)) << code;
  }
  // These two show that the marks did make a range, so the gray items above come from the rate and
  // not from a missing selection. At 11,025 Hz the first test finds kSaveFormantData enabled with
  // a top-band range.
  EXPECT_TRUE(Has(rules, kPlayRange));
  EXPECT_TRUE(Has(rules, kFilterRange));
}

TEST(MouseKeys, ThumbDragInFrequencyPitchModeComesBackToIt) {
  Session s;
  WriteWav(s.Path("long.wav"), 11025, 1, Tone(11025, 60.0, 4000));
  // 40005 leaves mode 16 (its question answered No); the thumb (x 30 … 282) is dragged and released past its
  // right end, then once more within it.
  ScriptResult r = s.Run("open " + s.Path("long.wav") + "\ncommand 40005\nmouse left 100 115\ndump drag.json\n" +
                         "move 400 115\nmouse-up 1255 115\ndump outside.json\nmouse left 500 115\n" +
                         "mouse-up 520 115\ndump inside.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject drag = s.Dump("drag.json");
  EXPECT_EQ(Int(drag, "AnalysisMode"), 29);
  const QJsonObject outside = s.Dump("outside.json");
  EXPECT_EQ(Int(outside, "AnalysisMode"), 16);
  // The view stays where the move to x = 400 put it; the release at 1255 adds nothing.
  EXPECT_EQ(Int(outside, "ViewStart"), 301 * 661500 / 1221);
  EXPECT_EQ(Int(outside, "ViewLength"), 136710);
  const QJsonObject inside = s.Dump("inside.json");
  EXPECT_EQ(Int(inside, "AnalysisMode"), 16);
  // The thumb now starts about 301 pixels further right, near x = 331, so the press at 500 catches
  // it. No move comes before this release, which applies the last 20 pixels itself: 301 + 20 =
  // 321, or sample 173,907.
  EXPECT_EQ(Int(inside, "ViewStart"), 321 * 661500 / 1221);
  EXPECT_EQ(Int(inside, "SelStart"), Int(inside, "ViewStart"));
  EXPECT_EQ(Int(inside, "ViewLength"), 136710);
}

TEST(MouseKeys, TwoChannelRecordingWaitsWhileARangePlays) {
  Session s;
  // At ten times real speed the marked 2 s last about 0.2 s. The playing dump must fall within
  // that time, so a shorter range or a higher speed could let playback end first.
  const std::map<std::string, std::string> audio{{"VOXTREL_AUDIO", "virtual"},
                                                 {"VOXTREL_AUDIO_OUT", s.Path("out.wav")},
                                                 {"VOXTREL_AUDIO_SPEED", "10"}};
  ScriptResult r = s.Run("open " + DemoPath() + "\ndump start.json\nmouse left 40 50\nmouse right 240 50\n" +
                             "command 160\ndump playing.json\ncommand 40025\ndump done.json\n",
                         {}, audio);
  ASSERT_EQ(r.exit_code, 0) << r.err << r.out;
  // Enabled before playback, so its absence from the playing dump is due to the playback.
  EXPECT_TRUE(Has(Ints(s.Dump("start.json"), "enabled"), kStartTwoChannel));
  const std::vector<int> playing = Ints(s.Dump("playing.json"), "enabled");
  EXPECT_FALSE(Has(playing, kStartAutoStop));
  EXPECT_FALSE(Has(playing, kStartTwoChannel));
  const std::vector<int> done = Ints(s.Dump("done.json"), "enabled");
  EXPECT_TRUE(Has(done, kStartAutoStop));
  EXPECT_TRUE(Has(done, kStartTwoChannel));
}

TEST(MouseKeys, SpectrogramCommandOpensItsWindowAndReturnsToTheWaveform) {
  Session s;
  // A stretch of 2 s marked in the top band, then the wide-band spectrogram in one window.
  ScriptResult r = s.Run("open " + DemoPath() + "\nmouse left 40 50\nmouse right 240 50\ncommand 170\ndump d.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const QJsonObject d = s.Dump("d.json");
  // Mode 1 together with a named tool window shows that the command leaves the main window on its
  // waveform.
  EXPECT_EQ(Int(d, "AnalysisMode"), 1);
  EXPECT_FALSE(d.value("toolWindow").toString().isEmpty());
}

}  // namespace
}  // namespace voxtrel::testing
