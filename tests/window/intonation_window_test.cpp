// The intonation window as the user meets it: command 40106 on a made-up sentence of five syllables at
// 11025 Hz, its questions in order, the clicks that segment the sentence and determine the ranges, the
// range plot, the data file saved and loaded, the report with the averages — read from the window's
// surface pixels and the texts the dialogs were given.
#include "window/intonation_window.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../dsp/pitch_signals.h"
#include "../platform/gui_fixture.h"
#include "dsp/fft.h"
#include "dsp/pitch_extractor.h"
#include "dsp/semitones.h"
#include "intonation/intonation_files.h"
#include "intonation/intonation_messages.h"
#include "intonation/intonation_modes.h"
#include "intonation/intonation_report.h"
#include "intonation/pitch_range.h"
#include "intonation/segments.h"
#include "platform/dialogs.h"
#include "platform/report_viewer.h"
#include "text/gbk.h"
#include "views/intonation_drawing.h"
#include "workspace/view_analysis.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

namespace fs = std::filesystem;
using namespace intonation_text;
using testing::Append;
using testing::Silence;
using testing::VoicedSignal;

constexpr int kRate = 11025;
struct Syllable {
  double seconds, f0_start, f0_end;
};
const Syllable kSyllables[] = {
    {0.30, 220, 200}, {0.25, 150, 150}, {0.30, 240, 140}, {0.28, 120, 160}, {0.32, 170, 130},
};
constexpr double kLeadSeconds = 0.5, kGapSeconds = 0.12, kTailSeconds = 0.5;

std::vector<int16_t> FiveSyllables() {
  std::vector<int16_t> s = Silence(static_cast<size_t>(kLeadSeconds * kRate));
  for (size_t k = 0; k < std::size(kSyllables); ++k) {
    if (k > 0) Append(s, Silence(static_cast<size_t>(kGapSeconds * kRate)));
    Append(s, VoicedSignal(kRate, kSyllables[k].seconds, kSyllables[k].f0_start, kSyllables[k].f0_end));
  }
  Append(s, Silence(static_cast<size_t>(kTailSeconds * kRate)));
  return s;
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool IsRgb(QRgb c, int r, int g, int b) { return qRed(c) == r && qGreen(c) == g && qBlue(c) == b; }

// A pixel of this colour within `reach` pixels of (x, y).
bool ColourNear(const QImage& image, int x, int y, int reach, int r, int g, int b) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && IsRgb(image.pixel(px, py), r, g, b)) return true;
    }
  return false;
}

// The scripted dialogs, keeping the lines of every prompt too.
class PromptRecordingDialogs : public ScriptedDialogs {
 public:
  std::vector<std::string> labels;
  std::optional<std::string> PromptText(const TextPromptRequest& request) override {
    labels.push_back(request.label);
    return ScriptedDialogs::PromptText(request);
  }
};

class IntonationWindowTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    InitSpectralTables();
    ResetWorkspace();
    TheIntonationStore() = IntonationStore{};
    Workspace& ws = TheWorkspace();
    samples_ = FiveSyllables();
    ws.SampleRate = kRate;
    ws.SampleCount = static_cast<int32_t>(samples_.size());
    std::copy(samples_.begin(), samples_.end(), ws.SignalBuffer.begin());
    ws.ViewStart = 0;
    UpdateViewLength(ws);
    PitchExtractor extractor;
    AnalyzeView(ws, extractor);  // the view's pitch track, as the main window leaves it
    ASSERT_FALSE(ws.PitchTrack.empty());
    ws.SelStart = 0;
    ws.SelEnd = ws.SampleCount;
    dialogs_.SetReporter([](const std::string& line, void* self) { static_cast<IntonationWindowTest*>(self)->shown_.push_back(line); }, this);
    dir_ = fs::temp_directory_path() / ("intonation_window_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    CloseIntonationWindow();
    fs::remove_all(dir_);
    GuiTest::TearDown();
  }

  // Answers the opening: the pitch is corrected, no voiceless lead, no training range.
  IntonationWindow* Open() {
    dialogs_.QueueButton(DialogAnswer::kYes);
    dialogs_.QueueText("0");
    dialogs_.QueueButton(DialogAnswer::kNo);
    IntonationWindow* w = OpenIntonationWindow(dialogs_);
    if (w != nullptr) Expose(*w);
    return w;
  }
  // The window's first paint, as the window system asks for it once the window is on the screen.
  static void Expose(IntonationWindow& w) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.repaint();
  }
  // Two segments, {1, 2} and {3, 4, 5}, by a click just right of the end of syllable 2.
  static void SplitAfterSecond(IntonationWindow& w) {
    const int x = w.record().syllable_bounds[2] + kPanelLeftPx;
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(x, 150));
  }
  void Click(IntonationWindow& w, int id) {
    QPushButton* b = w.findChild<QPushButton*>(QString("c%1").arg(id));
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // The middle of segment g's first syllable, where a click in the range tool lands in it.
  static int InSegment(const IntonationWindow& w, int g) {
    const IntonationRecord& r = w.record();
    return (r.segment_bounds[static_cast<size_t>(g)] + r.segment_bounds[static_cast<size_t>(g) + 1]) / 2 + kPanelLeftPx;
  }
  // Both segments get margins of 10 percent, high value first; then the range plot.
  void DetermineBothAndPlot(IntonationWindow& w) {
    Click(w, intonation_button::kDetermineRanges);
    for (int g = 0; g < 2; ++g) {
      for (const char* a : {"1", "10", "1", "10"}) dialogs_.QueueText(a);
      QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(InSegment(w, g), 150));
    }
    Click(w, intonation_button::kDrawRangePlot);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const MessageRecord& m : dialogs_.messages()) t.push_back(m.text);
    return t;
  }
  std::string LastText() const { return dialogs_.messages().empty() ? "" : dialogs_.messages().back().text; }

  std::vector<int16_t> samples_;
  PromptRecordingDialogs dialogs_;
  std::vector<std::string> shown_;
  fs::path dir_;
};

TEST_F(IntonationWindowTest, OpensOnFiveSyllablesAfterItsQuestionsInOrder) {
  dialogs_.QueueButton(DialogAnswer::kYes);
  dialogs_.QueueText("210");  // more than 200 ms: asked again
  dialogs_.QueueText("0");
  dialogs_.QueueButton(DialogAnswer::kNo);
  IntonationWindow* w = OpenIntonationWindow(dialogs_);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(shown_.size(), 5u);
  EXPECT_NE(shown_[0].find(kAskCorrected), std::string::npos);
  EXPECT_NE(shown_[1].find("prompt form=DIALOGR"), std::string::npos);
  EXPECT_NE(shown_[2].find(kLeadTooLong), std::string::npos);
  EXPECT_NE(shown_[3].find("prompt form=DIALOGR"), std::string::npos);
  EXPECT_NE(shown_[4].find(kAskTraining), std::string::npos);
  EXPECT_EQ(TheIntonationStore().training.largest, -1.0f);
  EXPECT_EQ(w->windowTitle(), QString("语句的语调分析"));
  EXPECT_EQ(TheIntonationWindow(), w);

  EXPECT_EQ(w->mode(), intonation_mode::NotPainted);
  Expose(*w);
  EXPECT_EQ(w->mode(), intonation_mode::SetBoundaries);  // the first paint enters the boundary tool
  ASSERT_EQ(w->record().SyllableCount(), 5);
  // Each syllable's contour in the curve's red at its own height; nothing red in the gaps between them.
  const QImage& s = w->surface();
  for (int k = 0; k < 5; ++k) {
    const int onset = w->record().voicing_onsets[static_cast<size_t>(k)];
    const int end = w->record().syllable_bounds[static_cast<size_t>(k) + 1];
    const int mid = (onset + end) / 2;
    const double hz = kRate / w->pitch().period[static_cast<size_t>(mid)];
    EXPECT_TRUE(ColourNear(s, mid + kPanelLeftPx, IntonationPanelY(hz), 1, 200, 0, 0)) << "syllable " << k + 1;
    if (k < 4) {
      const int gap = (end + w->record().voicing_onsets[static_cast<size_t>(k) + 1]) / 2 + kPanelLeftPx;
      for (int y = 11; y < 269; ++y) EXPECT_FALSE(IsRgb(s.pixel(gap, y), 200, 0, 0)) << "gap " << k + 1 << " y " << y;
    }
  }
  // The status line of the boundary tool.
  EXPECT_TRUE(ColourNear(s, 200, 345, 10, 255, 0, 0));

  // Opening again replaces the window.
  QPointer<IntonationWindow> first = w;
  IntonationWindow* second = Open();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first.isNull());
}

TEST_F(IntonationWindowTest, RefusesSelectionsAndScreensItCannotAnalyse) {
  struct Case {
    int32_t sel_start, sel_end;
    int16_t middle_height;
    const char* first;   // the first text shown
    bool asks_lead;      // the checks passed: the voiceless lead is asked
  };
  const Case cases[] = {
      {0, 0, 260, kNoSelection, false},
      {0, kRate * 199 / 100, 260, kBadLength, false},
      {0, kRate * 2, 260, kAskCorrected, true},
      {0, kRate * 95 / 10, 260, kAskCorrected, true},
      {0, kRate * 952 / 100, 260, kBadLength, false},
      {0, kRate * 2, 180, kAskCorrected, false},  // then "屏幕分辨率太低！"
  };
  for (const Case& c : cases) {
    Workspace& ws = TheWorkspace();
    ws.SelStart = c.sel_start;
    ws.SelEnd = c.sel_end;
    ws.MiddleHeight = c.middle_height;
    ScriptedDialogs dialogs;
    dialogs.QueueButton(DialogAnswer::kYes);
    std::vector<std::string> lines;
    dialogs.SetReporter([](const std::string& l, void* v) { static_cast<std::vector<std::string>*>(v)->push_back(l); }, &lines);
    EXPECT_EQ(OpenIntonationWindow(dialogs), nullptr);  // the lead prompt goes unanswered
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages()[0].text, c.first) << c.sel_end;
    const bool asked_lead = lines.size() > 1 && lines[1].find("prompt form=DIALOGR") != std::string::npos;
    EXPECT_EQ(asked_lead, c.asks_lead) << c.sel_end;
    if (c.middle_height != 260) {
      EXPECT_EQ(dialogs.messages().back().text, kLowResolution);
    }
  }
}

TEST_F(IntonationWindowTest, ClicksSetABoundaryAndDetermineARangeWithMargins) {
  IntonationWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // The blue cursor follows the mouse in the boundary tool and gives back what it covered.
  const int x0 = w->record().syllable_bounds[1] + kPanelLeftPx, x1 = x0 + 30;
  const QRgb before = w->surface().pixel(x0, 100);
  QTest::mouseMove(w, QPoint(x0, 100));
  EXPECT_TRUE(IsRgb(w->surface().pixel(x0, 62), 0, 0, 255));
  EXPECT_TRUE(IsRgb(w->surface().pixel(x0, 217), 0, 0, 255));
  EXPECT_FALSE(IsRgb(w->surface().pixel(x0, 218), 0, 0, 255));
  QTest::mouseMove(w, QPoint(x1, 100));
  EXPECT_EQ(w->surface().pixel(x0, 100), before);
  EXPECT_TRUE(IsRgb(w->surface().pixel(x1, 100), 0, 0, 255));

  // One segment: "确定段调域" asks to segment first. A click well past any syllable end sets nothing.
  Click(*w, intonation_button::kDetermineRanges);
  EXPECT_EQ(LastText(), kSegmentFirst);
  const int gap_click = (w->record().syllable_bounds[2] + w->record().voicing_onsets[2]) / 2 + kPanelLeftPx + 20;
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(gap_click, 150));
  EXPECT_EQ(w->record().segment_count, 1);

  SplitAfterSecond(*w);
  ASSERT_EQ(w->record().segment_count, 2);
  const int boundary = w->record().segment_bounds[1];
  EXPECT_EQ(boundary, w->record().syllable_bounds[2]);
  for (int y = 12; y < 268; y += 16) EXPECT_TRUE(IsRgb(w->surface().pixel(boundary + kPanelLeftPx, y), 0, 200, 0)) << y;

  // A click at the button's place in the window's own coordinates, as a script sends it.
  const QPoint determine = w->findChild<QPushButton*>("c1050")->geometry().center();
  QTest::mouseClick(w, Qt::LeftButton, {}, determine);
  ASSERT_EQ(w->mode(), intonation_mode::DetermineRanges);
  Click(*w, intonation_button::kSetBoundaries);
  EXPECT_EQ(LastText(), kSegmentsFixed);

  // Answers that cannot be taken end the prompts with their messages and set nothing.
  const int x = InSegment(*w, 0);
  dialogs_.QueueText("3");
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, 150));
  EXPECT_EQ(dialogs_.messages().back().text, kOnlyOneOrTwo);
  EXPECT_EQ(dialogs_.messages().back().caption, kErrorCaption);
  dialogs_.QueueText("1");
  dialogs_.QueueText("60");
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, 150));
  EXPECT_EQ(LastText(), kOutOfBounds);
  dialogs_.QueueText("1");
  dialogs_.QueueText("10");
  dialogs_.QueueText("2");  // the low value from a training range, and none is loaded
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, 150));
  EXPECT_EQ(LastText(), kNoTrainingRange);
  EXPECT_FALSE(w->record().RangeDetermined(0));
  EXPECT_EQ(w->range_state(), range_state::None);

  // High first, 10 percent above the maximum, the low value from the minimum, 10 percent below.
  shown_.clear();
  for (const char* a : {"1", "10", "1", "10"}) dialogs_.QueueText(a);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(x, 150));
  ASSERT_EQ(shown_.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_NE(shown_[static_cast<size_t>(i)].find("prompt form=DIALOGN"), std::string::npos) << i;
  const IntonationRecord& r = w->record();
  const double smax = HzToSemitone(r.max_f0[0]), smin = HzToSemitone(r.min_f0[0]), span = smax - smin;
  EXPECT_NEAR(r.high_st[0], smax + span * 0.1, 1e-4);
  EXPECT_NEAR(r.low_st[0], smin - span * 0.1, 1e-4);
  SegmentRange expected{r.high_st[0], r.low_st[0], r.high_hz[0], r.low_hz[0]};
  EXPECT_EQ(LastText(), SegmentRangeMessage(0, expected));
  EXPECT_EQ(w->range_state(), range_state::Determined);
  EXPECT_FALSE(r.RangeDetermined(1));
  // Its two green lines over the segment's frames.
  const int mid = (r.segment_bounds[0] + r.segment_bounds[1]) / 2 + kPanelLeftPx;
  EXPECT_TRUE(ColourNear(w->surface(), mid, IntonationPanelY(r.high_hz[0]), 1, 0, 200, 0));
  EXPECT_TRUE(ColourNear(w->surface(), mid, IntonationPanelY(r.low_hz[0]), 1, 0, 200, 0));

  // The range plot: each syllable's 13 points in red, the segment's box in green.
  for (const char* a : {"1", "10", "1", "10"}) dialogs_.QueueText(a);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(InSegment(*w, 1), 150));
  Click(*w, intonation_button::kDrawRangePlot);
  ASSERT_EQ(w->mode(), intonation_mode::RangePlot);
  const IntonationRecord& p = w->record();
  EXPECT_EQ(p.segment_syllables[1], 2);
  EXPECT_EQ(p.segment_syllables[2], 5);
  for (int s = 0; s < 5; ++s) {
    const int offset = p.contour_offsets[static_cast<size_t>(s)][12];
    ASSERT_GE(offset, 0) << s;
    EXPECT_TRUE(ColourNear(w->surface(), kPlotLeftPx + kPlotSyllablePx * s + kPlotPointPx * 12, offset + kPlotTopPx, 1, 200, 0, 0)) << s;
  }
  const int y_hi = static_cast<int>(PlotTop(p) - kPlotPixelsPerOctave * std::log2(p.high_hz[1] / 64.0)) + kPlotTopPx;
  EXPECT_TRUE(ColourNear(w->surface(), kPlotLeftPx + kPlotSyllablePx * 3, y_hi, 1, 0, 200, 0));
}

TEST_F(IntonationWindowTest, SavesTwiceLoadsBothAndReportsTheirAverage) {
  const fs::path itn = dir_ / "sentences.itn";
  std::vector<IntonationRecord> saved;
  for (int n = 1; n <= 2; ++n) {
    IntonationWindow* w = Open();
    ASSERT_NE(w, nullptr);
    Click(*w, intonation_button::kSave);
    EXPECT_EQ(LastText(), kSaveBeforePlot);
    SplitAfterSecond(*w);
    DetermineBothAndPlot(*w);
    dialogs_.QueueFile(itn.string());
    Click(*w, intonation_button::kSave);
    char text[64];
    std::snprintf(text, sizeof text, kRecordsInFile, n);
    EXPECT_EQ(LastText(), text);
    EXPECT_EQ(w->record_count(), n);
    EXPECT_EQ(w->mode(), intonation_mode::DetermineRanges);  // the saved-file line was shown once
    saved.push_back(w->record());
    Click(*w, intonation_button::kSave);
    EXPECT_EQ(LastText(), kLoadedNotSaved);
  }
  EXPECT_EQ(fs::file_size(itn), 2 + 2 * kIntonationRecordBytes);
  // Right after the save the file's records can be drawn, the first one too.
  dialogs_.QueueText("1");
  Click(*TheIntonationWindow(), intonation_button::kDrawRangePlot);
  EXPECT_EQ(TheIntonationWindow()->record(), saved[0]);

  IntonationWindow* w = TheIntonationWindow();
  Click(*w, intonation_button::kShowLoaded);
  EXPECT_EQ(LastText(), kNoLoadedData);
  dialogs_.QueueFile(itn.string());
  Click(*w, intonation_button::kLoad);
  char loaded[256];
  std::snprintf(loaded, sizeof loaded, kLoadedRecords, 2);
  EXPECT_EQ(LastText(), loaded);
  EXPECT_EQ(w->range_state(), range_state::Loaded);
  EXPECT_EQ(w->mode(), intonation_mode::RangePlot);
  EXPECT_EQ(w->record(), saved[1]);
  EXPECT_EQ(TheIntonationStore().records[1], saved[0]);

  // The report, with the averages of the two comparable sentences.
  dialogs_.QueueButton(DialogAnswer::kYes);
  Click(*w, intonation_button::kShowLoaded);
  EXPECT_EQ(dialogs_.messages().back().text, kAskAverages);
  EXPECT_EQ(dialogs_.messages().back().caption, kAveragesCaption);
  const fs::path report = dir_ / "sentences.txt";
  ASSERT_TRUE(fs::exists(report));
  const std::vector<uint8_t> gbk = Bytes(report);
  const std::string text = GbkToUtf8(std::string_view(reinterpret_cast<const char*>(gbk.data()), gbk.size())).text;
  EXPECT_NE(text.find("第 2 句"), std::string::npos);
  EXPECT_NE(text.find("2段的平均值"), std::string::npos);
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  EXPECT_NE(ReportViewerText().find("2段的平均值"), std::string::npos);
  EXPECT_TRUE(TheIntonationStore().averaged);

  // "画段调域图" now offers the records and their average (6); anything else is asked again.
  dialogs_.QueueText("7");
  dialogs_.QueueText("6");
  Click(*w, intonation_button::kDrawRangePlot);
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kBadRecordChoice)), 1);
  EXPECT_EQ(w->record().segment_count, TheIntonationStore().records[kAverageSlot].segment_count);
  EXPECT_EQ(w->mode(), intonation_mode::RangePlot);
  if (QWidget* viewer = ReportViewerWindow()) viewer->close();
}

TEST_F(IntonationWindowTest, AFullFileRefusesASixthRecordAndStaysAsItWas) {
  IntonationWindow* w = Open();
  ASSERT_NE(w, nullptr);
  SplitAfterSecond(*w);
  DetermineBothAndPlot(*w);
  const fs::path itn = dir_ / "full.itn";
  for (int i = 0; i < kMaxItnRecords; ++i) ASSERT_EQ(AppendRecordToItn(itn.string(), w->record()).status, ItnSave::kSaved);
  const std::vector<uint8_t> before = Bytes(itn);
  dialogs_.QueueFile(itn.string());
  Click(*w, intonation_button::kSave);
  EXPECT_EQ(LastText(), kFileFull);
  EXPECT_EQ(Bytes(itn), before);
  EXPECT_EQ(w->record_count(), 0);
  EXPECT_EQ(w->mode(), intonation_mode::RangePlot);
}

TEST_F(IntonationWindowTest, ATrainingRangeChangesTheRangesOnlyOnceItsFileIsWritten) {
  IntonationWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Click(*w, intonation_button::kMakeTraining);
  EXPECT_EQ(LastText(), kSegmentFirst);
  SplitAfterSecond(*w);
  const IntonationRecord before = w->record();
  // Both segments span more than 6 semitones; the save dialog is cancelled: nothing changes.
  dialogs_.QueueButton(DialogAnswer::kYes);
  Click(*w, intonation_button::kMakeTraining);
  EXPECT_EQ(w->record(), before);
  const fs::path tnr = dir_ / "speaker";
  dialogs_.QueueButton(DialogAnswer::kYes);
  dialogs_.QueueFile(tnr.string());
  Click(*w, intonation_button::kMakeTraining);
  const fs::path written = dir_ / "speaker.tnr";  // the default extension
  ASSERT_TRUE(fs::exists(written));
  EXPECT_EQ(fs::file_size(written), kTrainingFileBytes);
  EXPECT_NEAR(w->record().high_st[0], HzToSemitone(before.max_f0[0]), 1e-4);

  // The next opening can load it, and its range message names the three widths.
  dialogs_.QueueButton(DialogAnswer::kYes);
  dialogs_.QueueText("0");
  dialogs_.QueueButton(DialogAnswer::kYes);
  dialogs_.QueueFile(written.string());
  IntonationWindow* next = OpenIntonationWindow(dialogs_);
  ASSERT_NE(next, nullptr);
  const TrainingRange& t = TheIntonationStore().training;
  EXPECT_TRUE(t.Loaded());
  EXPECT_EQ(LastText(), TrainingRangeMessage(t));

  // Low value first with a margin, the high value from the training range's mean width.
  Expose(*next);
  SplitAfterSecond(*next);
  Click(*next, intonation_button::kDetermineRanges);
  dialogs_.labels.clear();
  for (const char* a : {"2", "10", "2", "2"}) dialogs_.QueueText(a);
  QTest::mouseClick(next, Qt::LeftButton, {}, QPoint(InSegment(*next, 1), 150));
  const IntonationRecord& r = next->record();
  ASSERT_TRUE(r.RangeDetermined(1));
  const double smax = HzToSemitone(r.max_f0[1]), smin = HzToSemitone(r.min_f0[1]);
  EXPECT_NEAR(r.low_st[1], LowFromMargin(smin, smax - smin, 10), 1e-4);
  EXPECT_NEAR(r.high_st[1], HighFromTraining(smax, smin, t.mean), 1e-4);
  // The fourth prompt named the three training widths.
  ASSERT_EQ(dialogs_.labels.size(), 4u);
  char mean[64];
  std::snprintf(mean, sizeof mean, "2. 用训练调域的均值（%5.2f）", t.mean);
  EXPECT_NE(dialogs_.labels[3].find(mean), std::string::npos) << dialogs_.labels[3];
  EXPECT_EQ(dialogs_.labels[1].substr(0, dialogs_.labels[1].find('\n')), "段调域低值>=段中最低基频。");
}

}  // namespace
}  // namespace voxtrel
