#pragma once
// The pictures of the frame window (its own surface): the frame-parameter display, the two-frame
// comparison, the growing long-term average spectrum with its two buttons, and the LTA comparison. Drawing
// only, from the values of the frame analyses.

#include "frame/frame_parameters.h"
#include "frame/lta.h"
#include "platform/canvas.h"

namespace voxtrel {

inline constexpr int kFrameWindowWidth = 800;   // client area of the frame window
inline constexpr int kFrameWindowHeight = 230;

// The frame-parameter display over a white client area.
void DrawFrameParameters(Canvas& canvas, const frame::FrameParameters& f, int32_t sample_rate);
// The two-frame display; clears the client area itself.
void DrawTwoFrames(Canvas& canvas, const frame::TwoFrames& t, bool voiced);

// The growing display, every kLtaProgressFrames frames: the running values after `seconds` of signal.
void DrawLtaProgress(Canvas& canvas, const frame::LtaSpectrum& running, double seconds, int32_t sample_rate);
// "保存此LTA谱" and "LTA谱比较", drawn once the computation has finished.
void DrawLtaButtons(Canvas& canvas);
// Where the buttons answer clicks (also after a comparison has covered them).
bool InLtaSaveButton(int x, int y);
bool InLtaCompareButton(int x, int y);
// Steps 1 and 2 of the comparison: the frame, its texts and the current LTA in black.
void DrawLtaComparisonFrame(Canvas& canvas, const frame::LtaSpectrum& current, int32_t sample_rate);
// Steps 4 to 7: the loaded LTA in red, the difference plot and its texts.
void DrawLtaComparison(Canvas& canvas, const frame::LtaSpectrum& loaded, const frame::LtaComparison& c,
                       int32_t sample_rate);

}  // namespace voxtrel
