#pragma once
// Drawing of the three bands of the main window: the top overview band (DrawOverview), the pitch panel of
// the middle band (DrawPitchCurve, ShowPitchReadout) and the lower detail waveform (DrawDetail), plus the
// two bevelled boxes other views use. Each function draws through a Canvas from the values in a
// BandInputs and returns what it computed; none of them keeps state or touches the workspace. The
// numbers behind the pictures are in dsp/band_curves.h.
//
// Layout (client coordinates; ClientWidth 1260, ClientHeight 800, MiddleHeight 260, DetailTop 395 on a
// 1280 × 1024 screen):
//   top band     frame (19, 10)–(ClientWidth + 1, 105), curves on the baseline y = 104
//   middle band  pitch panel 135 … 135 + MiddleHeight (or DetailTop − 150 … DetailTop when MiddleHeight
//                is below 200)
//   detail band  frame (19, DetailTop + 20)–(ClientWidth + 1, ClientHeight)
//
// Texts are written in the band font ("宋体", 16 pixels) in black on an opaque white background, so that
// a blank label overwrites an earlier one.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dsp/band_curves.h"
#include "dsp/signal_view.h"
#include "workspace/workspace.h"
#include "platform/canvas.h"

namespace voxtrel {

// An IPA item written over the top band while IPA texts are shown.
struct IpaMark {
  int32_t position = 0;  // sample index
  std::string text;      // UTF-8
};

// The workspace values the bands read. The main window fills one from its workspace for each drawing.
// The view (signal, rate, view, scale, selection, width) is the SignalView the struct starts with; the
// marks, detail step and band heights its BandLayout.
struct BandInputs : SignalView, BandLayout {
  int curve_kind = curve_kind::kEnvelope;  // CurveKind
  bool hints_on = true;             // HintsOn
  bool ipa_text_shown = false;      // IpaTextShown: the top-band hint gives way to the IPA items
  std::vector<IpaMark> ipa_items;   // written in the top band when ipa_text_shown
  bool clip_valid = false;          // ClipValid: the detail hint mentions pasting
  int analysis_mode = 1;            // AnalysisMode: the pitch panel's third hint shows in mode 1 only

  // The pitch panel.
  std::span<const float> pitch_dots;   // PitchRawTrack (or the frequency-domain values in mode 16),
                                       // one period per column from ViewStart
  std::span<const float> pitch_line;   // PitchTrack, the smoothed line
  bool pitch_axis_semitones = false;   // PitchAxisSemitones
  bool pitch_curve_flag = false;       // draw the pitch panel on an overview with erase mode 0
};

// The inputs as the workspace holds them: the signal, view, marks, layout and flags, and the pitch panel
// reading PitchCurve (line) and PitchCurveBackup (dots) from the first column of the view, which is where
// the view analysis leaves the smoothed and raw tracks. In the frequency-domain pitch mode the caller
// replaces pitch_dots by that method's values; pitch_axis_semitones, pitch_curve_flag and ipa_items are
// not workspace values and keep their defaults. The spans point into ws, which must outlive the result.
BandInputs BandInputsFromWorkspace(const Workspace& ws);

// How the top band treats the surface (DrawOverview's erase_mode): kOverviewDrawOver draws over what is
// there (and the pitch panel only when pitch_curve_flag); kOverviewClear clears the whole drawing area
// first and always draws the pitch panel; kOverviewClearNoPitch (or more) clears and never draws it.
inline constexpr int kOverviewDrawOver = 0;
inline constexpr int kOverviewClear = 1;
inline constexpr int kOverviewClearNoPitch = 2;

// The top band, by erase_mode (above). Draws the frame, the curve of CurveKind, the texts, the time axis, the SelStart (red) and
// SelEnd (purple) lines and the IPA items. Returns the curves of the view: `amplitude` is AmplitudeCurve,
// `amplitude_peak` AmplitudePeak (0 and empty curves when the signal has fewer than 2000 samples, when
// only the frame is drawn), `energy`, `energy_max_db`, `energy_min_db`, `energy_peak_column` the energy
// values. The caller keeps them for DrawDetail and derives g0 = DetailDivisor(amplitude_peak).
BandCurves DrawOverview(Canvas& canvas, const BandInputs& in, int erase_mode);

// The detail waveform from SelStart, DetailStep samples per column, with its hints and the editing range
// LeftMark … RightMark in purple. With decorate, it also marks the top band: the stretch the detail band
// shows redrawn in green and closed by a blue line, red and blue LeftMark / RightMark lines in the detail
// band, and the SelStart … SelEnd block of the top band raised by 4 pixels. curves are those DrawOverview
// returned; g0 the kept divisor (DetailDivisor). Returns DetailBaseline; draws nothing (not even the
// frame) when ViewLength is 0 and then still returns DetailBaseline.
int DrawDetail(Canvas& canvas, const BandInputs& in, const BandCurves& curves, int g0, bool decorate);

// The pitch panel for `columns` columns (ViewLength · 100 / SampleRate): frame, grid with hertz or
// semitone labels, with HintsOn the green dots of pitch_dots and the hints, and the red line of
// pitch_line (2 pixels wide with HintsOn, else 1). Values of 1.0 or less are unvoiced and break the line.
void DrawPitchCurve(Canvas& canvas, const BandInputs& in, int columns);

// The readout of the pitch panel for the sample under the mouse: intensity of the column at `sample`
// and the pitch of pitch_line at its column. Returns the cursor column (column + 20) for the main
// window's cursor line.
int ShowPitchReadout(Canvas& canvas, const BandInputs& in, int32_t sample);

// A raised box (x0, y0)–(x1, y0 + 21) in light grey with a light top-left and a dark bottom-right edge.
void DrawBevelBox(Canvas& canvas, int x0, int y0, int x1);
// A grey box (x0, y0)–(x1 + 1, y0 + 26) with `text` at (x0 + 10, y0 + 4) and the same edges.
void DrawCaptionBox(Canvas& canvas, int x0, int y0, int x1, const std::string& text);

// The hint texts of the bands, as they are written.
inline constexpr const char* kDetailHint =
    "波形图: 上下左右箭头—波形放大, 缩小, 后退, 前进； X／S—纵向扩展／收缩";
inline constexpr const char* kDetailMarkHint = "用鼠标左／右键设置欲编辑段的起／终点";
inline constexpr const char* kDetailPasteHint = "，SHIFT键+鼠标单击：粘贴到鼠标单击处";
inline constexpr const char* kAmplitudeHint =
    "平均幅度图：用鼠标左／右键在本窗口中设置欲选段的起／终点（红／紫竖线）";
inline constexpr const char* kEnergyHint =
    "对数能量图：用鼠标左／右键在本窗口中设置欲选段的起／终点（红／紫竖线）";
inline constexpr const char* kEnvelopeHint =
    "幅度能量图：用鼠标左／右键在本窗口中设置欲选段的起／终点（红／紫竖线）";
inline constexpr const char* kPitchHint =
    "基频图: 绿点为分析所得值，红线为平滑值，D 键变换音高坐标（频率<->半音调）";
inline constexpr const char* kPitchMouseHint = "鼠标在窗口内移动显示指向点的音强和音高";
inline constexpr const char* kPitchRetryHint = "如结果紊乱不理想，可使用频域法再求一次基频";

// Colours of the bands.
inline constexpr Rgb kCurveColor{64, 0, 0};
inline constexpr Rgb kEnvelopeColor{200, 100, 0};
inline constexpr Rgb kWaveGreen{0, 128, 0};
inline constexpr Rgb kMarkRed{255, 0, 0};
inline constexpr Rgb kMarkBlue{0, 0, 255};
inline constexpr Rgb kMarkPurple{200, 0, 200};
inline constexpr Rgb kGridRed{128, 0, 0};
inline constexpr Rgb kPitchLineRed{200, 0, 0};
inline constexpr Rgb kIpaBlue{0, 0, 180};
inline constexpr Rgb kBevelGrey{192, 192, 192};
inline constexpr Rgb kCaptionGrey{200, 200, 200};
inline constexpr Rgb kLightEdge{230, 230, 230};
inline constexpr Rgb kDarkEdge{120, 120, 120};

}  // namespace voxtrel
