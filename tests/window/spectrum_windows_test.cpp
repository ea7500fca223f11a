/*
 * Runs the spectrogram commands end to end: a scripted prompt object supplies the yes/no answers,
 * RunSpectrogramCommand returns the window it opened or null, and grabbing that window forces its
 * paint. The fixture puts a fresh 1500 Hz tone into the global workspace before each test, and
 * results are read both from the window and from that workspace. Order matters in the test bodies:
 * the answers are queued before the command runs, and the grey store and the snapshot are read
 * after a grab, because nothing is computed until the first paint.
 */
#include "window/spectrum_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <cmath>
#include <string>
#include <vector>

#include "../platform/gui_fixture.h"
#include "dsp/fft.h"
#include "platform/dialogs.h"
#include "window/spectrum_commands.h"
#include "workspace/command_codes.h"
#include "workspace/spectrum_settings.h"
#include "workspace/workspace.h"
#include "platform/help_viewer.h"
#include <QKeyEvent>

namespace voxtrel {
namespace {

constexpr double kTestPi = 3.14159265358979323846;

// Answers the questions from a queue (No when it runs out) and records every text.
class ScriptedPrompts : public SpectrumPrompts {
 public:
  std::vector<bool> answers;
  std::vector<std::string> asked;
  std::vector<std::pair<std::string, std::string>> told;
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    // The question is recorded before the queue is looked at, so one that finds no answer left
    // still shows up in asked.
    asked.push_back(caption + "|" + text);
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  void Tell(const std::string& caption, const std::string& text) override { told.emplace_back(caption, text); }
};

class SpectrumWindowsTest : public GuiTest {
 protected:
  // The workspace is one global object that all tests share. LoadTone sets only the signal, view,
  // selection and mode fields, so anything else an earlier test changed is left to ResetWorkspace,
  // which has to run first.
  void SetUp() override {
    GuiTest::SetUp();
    InitSpectralTables();
    ResetWorkspace();
    LoadTone(16000, 2.0);
  }
  void TearDown() override {
    // The windows go before the base fixture is torn down, so that none is left over for the next
    // test.
    CloseSpectrumWindows();
    GuiTest::TearDown();
  }

  // Selects half a second starting at 0.1 s, so the signal must last at least 0.6 s. With 16000 Hz
  // and 2 s there are 32000 samples, SelStart is 1600 and SelEnd is 9600: 8000 samples, well above
  // the 2000 a command asks for.
  static void LoadTone(int rate, double seconds) {
    Workspace& ws = TheWorkspace();
    ws.SampleRate = rate;
    ws.SampleCount = static_cast<int32_t>(rate * seconds);
    for (int32_t i = 0; i < ws.SampleCount; ++i) {
      ws.SignalBuffer[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(6000 * std::sin(2 * kTestPi * 1500 * i / rate)));
    }
    ws.ViewStart = 0;
    // Called once the rate, the count and the view start are in place, since the workspace is all
    // it gets to work from.
    UpdateViewLength(ws);
    ws.AmplitudePeak = 3800;
    ws.SelStart = rate / 10;
    ws.SelEnd = rate / 10 + rate / 2;
    ws.AnalysisMode = mode::Waveform;
  }

  ScriptedPrompts prompts_;
};

TEST_F(SpectrumWindowsTest, RefusesASelectionUnder2000Samples) {
  // 1999 samples is one short of the limit. The refusal comes before any question, so asked stays
  // empty, no window appears and the mode is unchanged.
  TheWorkspace().SelEnd = TheWorkspace().SelStart + 1999;
  EXPECT_EQ(RunSpectrogramCommand(kWideBandSpectrogram, 60, prompts_), nullptr);
  ASSERT_EQ(prompts_.told.size(), 1u);
  EXPECT_EQ(prompts_.told[0].first, "错误");
  EXPECT_EQ(prompts_.told[0].second, "处理段未定义！");
  EXPECT_TRUE(prompts_.asked.empty());
  EXPECT_EQ(SingleSpectrumWindow(), nullptr);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode::Waveform);
}

TEST_F(SpectrumWindowsTest, QuestionsChooseTheWindowAndThePlacement) {
  prompts_.answers = {false};  // one spectrogram
  SpectrumWindow* single = RunSpectrogramCommand(kWideBandSpectrogram, 60, prompts_);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->kind(), SpectrumWindow::Kind::kSingle);
  EXPECT_EQ(single->windowTitle().toStdString(), "单谱图窗口");
  EXPECT_EQ(single->size(), QSize(1016, 420));
  EXPECT_EQ(prompts_.asked, std::vector<std::string>{"谱图个数选择|窗口中画两个谱图(Yes)?一个谱图(No)？"});
  // The command set the wide band's settings: 45 samples at 16000 Hz, gain 4.7, and mode 1 again.
  EXPECT_EQ(single->params().frame_length, 45);
  EXPECT_DOUBLE_EQ(single->params().gain, 4.7);
  EXPECT_EQ(TheWorkspace().AnalysisMode, mode::Waveform);

  prompts_.asked.clear();
  // Answers are used up in the order of the questions: first the number of spectrograms, then the
  // half.
  prompts_.answers = {true, false};  // two, right half
  SpectrumWindow* two = RunSpectrogramCommand(kNarrowBandSpectrogram, 60, prompts_);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->kind(), SpectrumWindow::Kind::kTwo);
  EXPECT_EQ(two->placement(), kRightPlacement);
  EXPECT_EQ(two->windowTitle().toStdString(), "谱图窗口");
  EXPECT_EQ(prompts_.asked.back(), "窗口位置选择|谱图画在左边(Yes)?右边(No)？");
  EXPECT_EQ(SingleSpectrumWindow(), single);  // the other window stays

  // Waterfall style: no question about the number; the filter bank forces grey scale and asks only the half.
  TheWorkspace().SpectrogramStyle = kWaterfallStyle;
  prompts_.asked.clear();
  // The single answer goes to the question about the half. Had the number been asked too, asked
  // would hold two entries.
  prompts_.answers = {true};
  SpectrumWindow* waterfall = RunSpectrogramCommand(kWideBandSpectrogram, 60, prompts_);
  ASSERT_NE(waterfall, nullptr);
  EXPECT_EQ(waterfall->placement(), kLeftPlacement);
  EXPECT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(TwoSpectrumWindow(), waterfall);  // opening again replaced the earlier one
  prompts_.asked.clear();
  prompts_.answers = {false};
  SpectrumWindow* filter_bank = RunSpectrogramCommand(kFilterBankSpectrogram, 60, prompts_);
  ASSERT_NE(filter_bank, nullptr);
  EXPECT_EQ(prompts_.asked.size(), 1u);
  // The style was still waterfall from the step above, so grey scale here can only have been set
  // by the command.
  EXPECT_EQ(TheWorkspace().SpectrogramStyle, kGreyScaleStyle);
  // Integer division: 16000 / 250 is 64 samples, or 4 ms.
  EXPECT_EQ(filter_bank->params().frame_length, 16000 / 250);
}

TEST_F(SpectrumWindowsTest, FirstPaintDrawsLaterPaintsCopyTheSnapshot) {
  // A 3000-sample selection at 44100 Hz: the drawing widens it to one second and the selection follows.
  LoadTone(44100, 2.0);
  Workspace& ws = TheWorkspace();
  ws.SelStart = 1000;
  ws.SelEnd = 4000;
  prompts_.answers = {false};
  SpectrumWindow* w = RunSpectrogramCommand(kWideBandSpectrogram, 60, prompts_);
  ASSERT_NE(w, nullptr);
  // Opening the window draws nothing yet; grab() below forces the first paint, which does the
  // computing.
  EXPECT_TRUE(w->needs_drawing());
  // Both grabs are converted to the same format, because QImage equality also compares formats.
  const QImage first = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(w->drawings(), 1);
  EXPECT_FALSE(w->needs_drawing());
  EXPECT_EQ(ws.SelEnd, 1000 + 44100);
  EXPECT_EQ(TheWorkspace().SpectrogramEnd, 1000 + 44100);
  EXPECT_EQ(ws.AnalysisMode, mode::Waveform);
  // 974 columns of 256 levels make 249344 values. They lie column after column, so a level is
  // found at column * 256 + row.
  EXPECT_EQ(TheWorkspace().GreyStore[kSinglePlacement].size(), 974u * 256);
  EXPECT_EQ(w->record().end, 1000 + 44100);

  // Another window covers it: what is on screen is lost. Uncovering asks for a paint, which copies the
  // snapshot back without computing again.
  w->surface().fill(Qt::black);
  const QImage uncovered = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(w->drawings(), 1);
  EXPECT_EQ(uncovered, first);
  // x 420 is column 400 of a plot that starts at x 20, and y 258 is 17 rows above the base line at
  // 275, since frequency grows upwards.
  EXPECT_NE(first.pixel(20 + 400, 275 - 17), qRgb(255, 255, 255));  // the 1500 Hz tone at row 17
}

TEST_F(SpectrumWindowsTest, TheLeftSpectrogramStaysBesideTheRightOne) {
  prompts_.answers = {true, true};
  SpectrumWindow* left = RunSpectrogramCommand(kWideBandSpectrogram, 60, prompts_);
  ASSERT_NE(left, nullptr);
  // The left picture is taken now because the next command opens another two-spectrogram window,
  // which replaces this one; left is not used after that.
  const QImage left_image = left->grab().toImage().convertToFormat(QImage::Format_RGB32);
  prompts_.answers = {true, false};
  TheWorkspace().SelStart = 16000 / 10;  // the drawing moved the selection's end; mark it again
  TheWorkspace().SelEnd = 16000 / 10 + 16000 / 2;
  SpectrumWindow* right = RunSpectrogramCommand(kLpcSpectrum, 60, prompts_);
  ASSERT_NE(right, nullptr);
  const QImage both = right->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int half = 1024 / 2;
  // The left half below the hint line is the first window's; the right half holds the new spectrogram.
  EXPECT_EQ(both.copy(0, 20, half, 400), left_image.copy(0, 20, half, 400));
  // A difference in this half shows that the second command really drew there and did not just
  // repeat the first window's picture.
  EXPECT_NE(both.copy(half, 20, half, 260), left_image.copy(half, 20, half, 260));
  EXPECT_EQ(right->placement(), kRightPlacement);
  // Each placement has its own grey store, so drawing on the right leaves the left one's levels in
  // place.
  EXPECT_FALSE(TheWorkspace().GreyStore[kLeftPlacement].empty());
  EXPECT_FALSE(TheWorkspace().GreyStore[kRightPlacement].empty());
}

TEST_F(SpectrumWindowsTest, KeysShadeAndRenewTheSnapshot) {
  prompts_.answers = {false};
  SpectrumWindow* w = RunSpectrogramCommand(kWideBandSpectrogram, 60, prompts_);
  ASSERT_NE(w, nullptr);
  w->grab();
  const QImage before = w->snapshot();
  // Copied before the key is pressed: the expected level is one ShadeLevel step from this old
  // value, and the key overwrites the store.
  const int16_t level = TheWorkspace().GreyStore[0][400 * 256 + 17];
  w->HandleKey('d');
  EXPECT_EQ(TheWorkspace().GreyStore[0][400 * 256 + 17], ShadeLevel(level, ShadeDirection::kDarker));
  EXPECT_NE(w->snapshot(), before);
  // Shading has to renew the snapshot as well as the surface; otherwise the next uncovering would
  // bring back the old shades.
  EXPECT_EQ(w->snapshot(), w->surface());
  w->HandleKey('x');  // ignored
  EXPECT_EQ(w->snapshot(), w->surface());

  // The cepstrum takes no keys.
  TheWorkspace().SelEnd = TheWorkspace().SelStart + 8000;
  prompts_.answers = {false};
  SpectrumWindow* c = RunSpectrogramCommand(kCepstrum, 60, prompts_);
  ASSERT_NE(c, nullptr);
  c->grab();
  const QImage cepstrum = c->snapshot();
  c->HandleKey('D');
  c->HandleKey('F');
  EXPECT_EQ(c->snapshot(), cepstrum);
}

TEST_F(SpectrumWindowsTest, MouseReadoutAndCrosshair) {
  prompts_.answers = {false};
  SpectrumWindow* w = RunSpectrogramCommand(kWideBandSpectrogram, 60, prompts_);
  ASSERT_NE(w, nullptr);
  w->grab();
  w->HandleMouseMove(300, 150);
  // Reads the horizontal line of the crosshair, 10 pixels right of the pointer. The check at (600,
  // 110) reads the vertical line, 10 pixels below the second position.
  EXPECT_EQ(QColor(w->surface().pixel(310, 150)), QColor(255, 0, 200));
  w->HandleMouseMove(600, 100);
  // The second crosshair runs through x 600 and y 100 and misses this pixel, so the colour could
  // only be a remnant of the first one.
  EXPECT_NE(QColor(w->surface().pixel(310, 150)), QColor(255, 0, 200));
  EXPECT_EQ(QColor(w->surface().pixel(600, 110)), QColor(255, 0, 200));
  // Outside the plot nothing happens.
  const QImage before = w->surface().copy();
  // x 5 is left of the plot's edge at 20, and y 290 in the next call is below the base line at
  // 275.
  w->HandleMouseMove(5, 150);
  w->HandleMouseMove(300, 290);
  EXPECT_EQ(w->surface(), before);
}

TEST_F(SpectrumWindowsTest, FilterBankRefusesALongSegmentAfterThePaint) {
  // Three seconds give 132300 samples, enough to hold a selection that ends at 71000; the
  // two-second tone of 88200 would fit it too, but with less to spare.
  LoadTone(44100, 3.0);
  Workspace& ws = TheWorkspace();
  ws.SelStart = 1000;
  ws.SelEnd = 1000 + 70000;
  prompts_.answers = {true};
  SpectrumWindow* w = RunSpectrogramCommand(kFilterBankSpectrogram, 60, prompts_);
  ASSERT_NE(w, nullptr);
  w->grab();
  EXPECT_TRUE(prompts_.told.empty());  // never from inside the paint
  // The paint leaves the message to the event loop, so it arrives only when events are processed.
  QCoreApplication::processEvents();
  ASSERT_EQ(prompts_.told.size(), 1u);
  EXPECT_EQ(prompts_.told[0].first, "");
  EXPECT_EQ(prompts_.told[0].second, "所选段太长！");
}

TEST_F(SpectrumWindowsTest, QuestionsGoThroughTheProgramDialogs) {
  // The same command, with DialogsPrompts turning questions and messages into program dialogs. Yes
  // picks two spectrograms and No the right half; the refusal further down is recorded as a dialog
  // as well.
  ScriptedDialogs dialogs;
  DialogsPrompts prompts(dialogs);
  dialogs.QueueButton(DialogAnswer::kYes);
  dialogs.QueueButton(DialogAnswer::kNo);
  SpectrumWindow* w = RunSpectrogramCommand(kFormants, 60, prompts);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->placement(), kRightPlacement);
  ASSERT_EQ(dialogs.messages().size(), 2u);
  EXPECT_EQ(dialogs.messages()[0].caption, "谱图个数选择");
  EXPECT_EQ(dialogs.messages()[1].text, "谱图画在左边(Yes)?右边(No)？");
  TheWorkspace().SelEnd = TheWorkspace().SelStart + 100;
  EXPECT_EQ(RunSpectrogramCommand(kFormants, 60, prompts), nullptr);
  EXPECT_EQ(dialogs.messages().back().caption, "错误");
  EXPECT_EQ(dialogs.messages().back().text, "处理段未定义！");
}

}  // namespace
}  // namespace voxtrel

namespace voxtrel {
namespace {

// F1 in a spectrum window opens its own page of the help; without the help it says so.
TEST_F(SpectrumWindowsTest, F1OpensTheWindowsHelpPage) {
  const struct {
    int command;
    const char* page;
  } cases[] = {{kWideBandSpectrogram, "spectrogram.html"}, {kFilterBankSpectrogram, "filterbank.html"}};
  SetHelpDirectory(std::string(VOXTREL_SOURCE_DIR) + "/resources/help");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    // The wide band takes false for one spectrogram and leaves true unused, while the filter bank
    // takes false for the half. Assigning the list each round drops the leftover.
    prompts_.answers = {false, true};
    SpectrumWindow* w = RunSpectrogramCommand(c.command, 60, prompts_);
    ASSERT_NE(w, nullptr);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers before it returns, so the page can be checked at once and the event may
    // live on the stack.
    QCoreApplication::sendEvent(w, &f1);
    EXPECT_EQ(HelpViewerPage(), c.page);
    EXPECT_TRUE(prompts_.told.empty());
  }
  SetHelpDirectory(std::string(VOXTREL_SOURCE_DIR) + "/no-such-help");
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // The filter bank window from the last round is still open and serves as the target here.
  QCoreApplication::sendEvent(TwoSpectrumWindow(), &f1);
  ASSERT_EQ(prompts_.told.size(), 1u);
  EXPECT_EQ(prompts_.told[0].second, "不能调入帮助");
  // The help directory is not tied to the window or the fixture, so the test clears it for those
  // that follow.
  SetHelpDirectory("");
}

}  // namespace
}  // namespace voxtrel
