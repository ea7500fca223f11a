#pragma once
// The workspace: every value that more than one subsystem reads or writes about the one recording the
// program works on. It is a plain struct of public fields named as the rest of the code names them; there
// is no locking because everything runs on the main window's thread.
//
// Reach it through TheWorkspace(); tests start from a fresh one with ResetWorkspace(). Window handles
// (main window, backing store, frame window) are kept by the ui side, not here.
//
// Rules every writer keeps:
//   1. Whoever changes SampleCount, ViewStart or TimeScale recomputes ViewLength (UpdateViewLength).
//   2. Whoever changes the signal inside the view refreshes AuxBuffer with the viewed samples when a later
//      paint or analysis depends on it, and has the views redrawn.
//   3. Whoever ends a transient mode restores SavedMode or sets mode 1.
//   After any load SignalBuffer[0..99] and SignalBuffer[SampleCount..SignalCapacity-1] are zero.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/threshold_file.h"
#include "dsp/band_curves.h"
#include "dsp/signal_view.h"
#include "dsp/spectrogram.h"
#include "frame/pitch_correction.h"
#include "labels/inserted_texts.h"
#include "labels/ipa_file.h"
#include "labels/label_set.h"
#include "sound/sound_limits.h"
#include "vowel/vowel_chart.h"
#include "workspace/sample_block.h"
#include "vowel/vowel_stats_file.h"
#include "workspace/live_model.h"
#include "workspace/scroll_bar.h"
#include "workspace/stats_state.h"

namespace voxtrel {

// ---- View and marks ---------------------------------------------------------------------------------
inline constexpr int16_t DefaultTimeScale = 100;  // pixels per second of the top band: one column = 10 ms
inline constexpr int32_t MarkUnset = -1000;       // LeftMark/RightMark before the user sets them

// ---- Layout -----------------------------------------------------------------------------------------
inline constexpr int32_t MaxClientWidth = 1260;
inline constexpr int16_t MaxClientHeight = 800;
// One amplitude value per column of the widest top band. A column holds SampleRate / TimeScale samples
// rounded down (110 at 11,025 Hz), so a full view has a few columns more than the band's 1240 pixels: at
// rates of 4,000 Hz and above at most 1240 × 41 / 40 = 1271. The curve holds them all.
inline constexpr int32_t AmplitudeCurveSize = (MaxClientWidth - LeftMargin) * 41 / 40 + 1;  // 1272

// ---- Spectral displays ----------------------------------------------------------------------------
inline constexpr int kGreyStoreCount = 3;  // one grey store per placement of a spectrogram

// ---- Editing store ----------------------------------------------------------------------------------
inline constexpr int32_t InitialClipBytes = 100;
// What undo reverses (LastEdit); the values are those the editing code has always compared with.
enum class EditKind : int16_t { kNone = 0, kCut = 1, kPaste = 2 };

// Values of AnalysisMode: what the main window shows and how it reacts to input and paint requests.
namespace mode {
inline constexpr int16_t StartScreen = 0;
inline constexpr int16_t Waveform = 1;
inline constexpr int16_t InsertText = 2;
inline constexpr int16_t ToneStatistics = 3;
inline constexpr int16_t Recording = 5;
inline constexpr int16_t PlayAll = 6;
inline constexpr int16_t ChooseArea = 7;
inline constexpr int16_t AreaChosen = 8;
inline constexpr int16_t ConsonantParameters = 9;
inline constexpr int16_t PitchCorrectionSpectrum = 10;
inline constexpr int16_t WideBandSpectrogram = 11;
inline constexpr int16_t LpcSpectrum = 12;
inline constexpr int16_t HomomorphicSpectrum = 13;
inline constexpr int16_t Cepstrum = 14;
inline constexpr int16_t Formants = 15;
inline constexpr int16_t FrequencyDomainPitch = 16;
inline constexpr int16_t NarrowBandSpectrogram = 17;
inline constexpr int16_t WavePalatogramSpectrogram = 18;
inline constexpr int16_t FilterSpectrogram = 19;
inline constexpr int16_t WavePalatogram = 21;
inline constexpr int16_t VowelSegmentChart = 25;
inline constexpr int16_t VowelChart = 26;
inline constexpr int16_t PitchCorrectionCepstrum = 28;
inline constexpr int16_t ThumbDrag = 29;
inline constexpr int16_t PitchStatisticsEntered = 30;
inline constexpr int16_t StatisticsDisplay = 31;
inline constexpr int16_t RecordingEnded = -1;
}  // namespace mode

// The area of modes 7 and 8 (area copy): its two corners and whether the first has been pressed.
struct AreaSelection {
  int x1 = 0, y1 = 0;  // AreaCorner1
  int x2 = 0, y2 = 0;  // AreaCorner2
  bool first_pressed = false;
};

struct Workspace {
  Workspace();

  // ---- Signal store ---------------------------------------------------------------------------------
  // Channel 1 of the signal; SignalBufferSamples long, never resized. Starts zeroed.
  SampleBlock SignalBuffer;
  int32_t SampleCount = 0;  // valid samples (frames for two-channel data), 0 ... SignalCapacity
  int32_t SampleRate = DefaultSampleRate;  // Hz
  SampleBlock Channel2Buffer;              // channel 2 of two-channel data; SignalCapacity long, zeroed
  int16_t TwoChannelLoaded = 0;            // two-channel data loaded; also asks the WAV reader for both
  SampleBlock AuxBuffer;                   // work buffer, SignalBufferSamples long; transient contents

  // ---- View and marks -------------------------------------------------------------------------------
  int16_t TimeScale = DefaultTimeScale;
  int32_t ViewStart = 0;
  int32_t ViewLength = 0;
  int32_t SelStart = 0;
  int32_t SelEnd = 0;
  int32_t LeftMark = MarkUnset;
  int32_t RightMark = MarkUnset;
  int32_t RangeStart = 0;
  int32_t RangeEnd = 0;
  int16_t DetailStep = 1;  // samples per column of the detail band; set on every load (DetailStepFor)
  std::array<int16_t, AmplitudeCurveSize> AmplitudeCurve{};
  int16_t AmplitudePeak = 0;

  // ---- Layout (fixed at start from the screen size; LayoutForScreen) --------------------------------
  int16_t ScreenWidth = 0;
  int16_t ScreenHeight = 0;
  int32_t ClientWidth = MaxClientWidth;
  int16_t ClientHeight = MaxClientHeight;
  int16_t MiddleHeight = 260;
  int16_t DetailTop = 395;
  int16_t DetailBaseline = 607;

  // ---- Mouse and keys (input_state.h) --------------------------------------------------------------
  ScrollThumb Thumb;        // ScrollThumbX, ScrollThumbWidth; recomputed whenever the top band is drawn
  int DragOriginX = 0;      // where the current thumb drag started or was last followed
  AreaSelection Area;       // AreaCorner1, AreaCorner2
  bool PitchAxisSemitones = false;  // the pitch axis in semitones (key D); every view analysis resets it

  // ---- Mode -----------------------------------------------------------------------------------------
  int16_t AnalysisMode = mode::StartScreen;
  int16_t SavedMode = mode::StartScreen;
  int16_t ModeBeforePlayback = mode::Waveform;  // what the whole-signal playback (mode 6) interrupted

  // ---- Editing store --------------------------------------------------------------------------------
  std::vector<int16_t> ClipBuffer;  // InitialClipBytes at start; copy and cut size it to ClipLength
  int32_t ClipLength = 0;
  int16_t ClipValid = 0;
  EditKind LastEdit = EditKind::kNone;
  int32_t LastEditPos = 0;
  int32_t LastEditLength = 0;  // samples cut, or samples of the clip that a paste fitted in
  // What undo puts back, kept apart from ClipBuffer so that a later copy cannot change it: the samples of
  // the last cut, or those a paste pushed past the end of the store.
  std::vector<int16_t> UndoBuffer;

  // ---- Shared analysis results and settings ---------------------------------------------------------
  // Pitch period in samples per 10-ms column of the whole signal; 0 unvoiced, -1 not computed.
  std::array<float, PitchCurveSize> PitchCurve;
  std::array<float, PitchCurveSize> PitchCurveBackup;  // raw periods before repair and smoothing
  uint8_t PitchLoaded = 0;  // the opened WAV file carried a pitch trailer
  int16_t CurveKind = curve_kind::kEnvelope;  // the top band's curve (curve_kind:: in dsp/band_curves.h)
  int16_t HintsOn = 1;
  float RecGain = DefaultRecGain;
  int16_t RecThreshold = DefaultRecThreshold;
  // The live pitch trace of recording: whether it is drawn, and the model voice (live_model.h).
  LiveTraceSettings LiveTrace;
  // The live pitch of the take being recorded, or of the last take (cleared when a take is discarded):
  // one period per 10-ms column from column 0 of the take, as PitchCurve holds it once the take is loaded.
  std::vector<float> LivePitch;

  // ---- View analysis (view_analysis.h) --------------------------------------------------------------
  // PitchTrack and PitchRawTrack of the view: the smoothed and the raw periods, one per 10-ms column from
  // the view's first column, as the last view analysis left them (empty before any, and after a load).
  std::vector<float> PitchTrack;
  std::vector<float> PitchRawTrack;
  int DetailDivisor = 1;      // g0 of the detail band, kept between redraws (the Up and Down keys scale it)
  int32_t AnalyzedRate = 0;   // SampleRate of the last view analysis (command 220 and the settings read it)
  int AnalyzeRuns = 0;        // view analyses that drew the bands since the program started
  int32_t HighRateNoticedFor = 0;  // the rate the high-rate notice was given for; every stored signal clears it
  // The frequency-domain pitch of the view (periods at SampleRate per 10 ms frame from ViewStart, 0 = none),
  // shown in mode 16 and read by the frame parameters until the next run (pitch_commands.h).
  std::vector<float> FreqPeriods;

  // ---- Spectral displays (spectrum windows) ----------------------------------------------------------
  int16_t SpectrogramStyle = kGreyScaleStyle;  // chosen in the settings; the filter bank forces grey scale
  int16_t SpectrogramPlacement = kSinglePlacement;  // where the last spectrogram was placed
  // What the last drawing of each placement left: 256 grey levels per column, row k of column j at
  // [j·256 + k] (the keys D and L re-shade it).
  std::array<std::vector<int16_t>, kGreyStoreCount> GreyStore;
  std::vector<int16_t> ColumnEnergyDb;  // column energies of the last wide- or narrow-band spectrogram
  int16_t ColumnsPerSecond = 0;         // its column rate
  int32_t SpectrogramEnd = 0;           // where the last spectrogram ended

  // ---- Sound files ----------------------------------------------------------------------------------
  std::string LastFileName;      // last name chosen in a sound-file dialog or opened as the next file
  std::string CurrentFileName;   // sound file last opened or saved (window title)
  std::string NextFileName;      // numbered successor of the last opened file (open next)
  std::string SaveNextFileName;  // numbered successor of the last saved file (segment saves)
  // The four label tiers of the current sound file (its label file, read when it opens); empty for any
  // other signal, so that labels never show over a recording they were not made on.
  labels::LabelSet Labels;
  std::vector<labels::IpaItem> IpaItems;  // the items of the IPA file on the screen, at their sample positions
  int16_t IpaTextShown = 0;      // IPA texts are on the screen; every sound-file load clears it
  // The texts placed over the drawing area in mode 2, in window coordinates and the order of placing; they
  // belong to the screen, so a sound-file load keeps them.
  std::vector<labels::InsertedText> InsertedTexts;
  // The loaded signal is only part of the file it came from (a stretch of a long file, channel 1 of a
  // two-channel file, a headerless file read without its last samples): saving it under that file's name
  // would lose the rest.
  bool LoadedPartOfFile = false;
  // The signal holds work that no file has: a take that was accepted, or samples an editing command
  // changed. A successful load or save of the signal clears it; while it is set, whatever would replace
  // the signal (open, open next, a new recording, exit) asks first (kUnsavedQuestion, signal_commands.h).
  bool Unsaved = false;

  // ---- Statistics (stats_commands.h) ------------------------------------------------------------------
  StatsState Stats;

  // ---- Vowel charts (vowel_commands.h) --------------------------------------------------------------
  vowel::VowelChart Vowels;              // VowelChart: the points, their shape, the coordinates, F0
  vowel::VowelStatsSession VowelStats;   // the statistics file and group the last token went to

  // ---- Pitch correction views (correction_commands.h) -------------------------------------------------
  // The stroke being drawn and what its clicks map with, set afresh by each opening of a view (40042, 40108).
  frame::CorrectionStroke CorrectionStroke;
  frame::CorrectionTarget CorrectionTarget;
};

Workspace& TheWorkspace();
// Puts every value back to its initial state (tests; nothing in the program calls it).
void ResetWorkspace();

// ViewLength = min(SampleCount - ViewStart, (ClientWidth - 20) * SampleRate / TimeScale), never negative.
int32_t ViewLengthFor(int32_t sample_count, int32_t view_start, int32_t sample_rate, int32_t client_width,
                      int16_t time_scale);
void UpdateViewLength(Workspace& ws);

// What the bands and the mouse read besides the view: the detail band's marks and step, and the heights
// of the bands. Drawing and input requests start with it after their SignalView.
struct BandLayout {
  int32_t left_mark = MarkUnset;   // LeftMark
  int32_t right_mark = MarkUnset;  // RightMark
  int detail_step = 11;            // DetailStep (taken as at least 1)
  int client_height = MaxClientHeight;  // ClientHeight
  int middle_height = 260;         // MiddleHeight
  int detail_top = 395;            // DetailTop
};
BandLayout BandLayoutOf(const Workspace& ws);

// The view as the workspace holds it: SignalBuffer[0 … SampleCount − 1] (SampleCount clamped to the
// store), SampleRate, ViewStart, ViewLength, TimeScale, SelStart, SelEnd and ClientWidth. The span points
// into ws.
SignalView ViewOf(const Workspace& ws);

// (SampleRate / TimeScale) / 10, at least 1.
int16_t DetailStepFor(int32_t sample_rate, int16_t time_scale);

struct ScreenLayout {
  int32_t ClientWidth;
  int16_t ClientHeight;
  int16_t MiddleHeight;
  int16_t DetailTop;
  int16_t DetailBaseline;
};
// Drawing area derived from the screen size (not from the window's client rectangle).
ScreenLayout LayoutForScreen(int screen_width, int screen_height);

}  // namespace voxtrel
