#pragma once
// Drawing of the label editor's window (bands, scroll bar, tiers, markers, label texts, the blue cursor
// line of the add-marker tool), of the texts inserted over the main window, and the IPA items of an IPA
// file as the top band writes them. Values in, pixels out: the caller owns the view and the label set.
//
// Layout of the editor (W = client width; the tier rows are fixed whatever the height):
//   waveform band        frame (19, 10)–(W − 19, 50), divisor AmplitudePeak·7/40
//   spectrogram band     frame (19, 49)–(W − 19, 178), pixel (20 + j, 176 − k) for column j, row k
//   scroll bar           frame (20, 177)–(W − 20, 198), end boxes at 20–40 and W − 40 … W − 20, thumb
//   caption              (100, 202)
//   tier t (0–3)         frame (20, 220 + 40t)–(W − 20, 261 + 40t), number at (5, 225 + 40t), texts at
//                        y = 230 + 40t, markers from y 220 + 40t to 260 + 40t
//   status box           frame (105, 404)–(W − 20, 430), status in red at (112, 408)

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "labels/inserted_texts.h"
#include "labels/ipa_file.h"
#include "labels/label_set.h"
#include "labels/label_spectrogram.h"
#include "labels/label_view.h"
#include "platform/canvas.h"
#include "views/main_bands.h"

namespace voxtrel {

inline constexpr Rgb kLabelWaveRed{200, 0, 0};
inline constexpr Rgb kLabelWaveGreen{0, 128, 0};  // the samples are Channel2Buffer
inline constexpr Rgb kLabelPeakBlue{0, 0, 200};
inline constexpr Rgb kLabelGridRed{180, 0, 0};
inline constexpr Rgb kMarkerRed{255, 0, 0};
inline constexpr Rgb kMarkerOrange{255, 160, 0};
inline constexpr Rgb kCursorBlue{0, 0, 255};
inline constexpr Rgb kStatusRed{255, 0, 0};
inline constexpr int kLabelWaveTop = 10, kLabelWaveBottom = 50;
inline constexpr int kTimeCaptionMinBottom = 201;  // a band this deep writes its start and end times

// The waveform band between top and bottom; returns the first sample as drawn (clamped to the signal).
// channel2: the samples are those of channel 2 (green curve).
int32_t DrawWaveformBand(Canvas& canvas, int client_width, double samples_per_pixel, int32_t first_sample,
                         std::span<const int16_t> signal, int32_t sample_rate, int top, int bottom, int divisor,
                         bool channel2 = false);

// The LPC spectrogram band of the visible stretch, with its grid, captions and peaks.
void DrawLabelSpectrogramBand(Canvas& canvas, const labels::LabelSpectrogram& band, int32_t sample_rate,
                              int client_width);

// A raised grey box (light top-left, dark bottom-right edges).
void DrawRaisedBox(Canvas& canvas, int l, int t, int r, int b);
void DrawLabelScrollBar(Canvas& canvas, int client_width, const labels::ScrollThumb& thumb);

void DrawMarker(Canvas& canvas, int tier, int32_t sample, const labels::PixelMap& map);
void DrawTierMarkers(Canvas& canvas, const labels::LabelSet& set, const labels::PixelMap& map, int client_width);
void DrawTierLabels(Canvas& canvas, const labels::LabelSet& set, const labels::PixelMap& map, int client_width);

// What a paint of the editor reads.
struct LabelWindowInput {
  std::span<const int16_t> signal;  // SignalBuffer[0 … SampleCount − 1]
  int32_t sample_rate = 11025;
  int amplitude_peak = 0;
  const labels::LabelView* view = nullptr;
  const labels::LabelSet* set = nullptr;
  const labels::LabelSpectrogram* spectrogram = nullptr;  // of the view; none: the band stays blank
};
// The whole window; returns the thumb as drawn (the scroll clicks use it).
labels::ScrollThumb DrawLabelWindow(Canvas& canvas, const LabelWindowInput& in);

// The blue column of the add-marker tool at x (y 10 … 379 except the scroll bar's 178 … 219); the pixels
// under it are kept and put back when it moves.
class CursorLine {
 public:
  void MoveTo(Canvas& canvas, int x);
  // Puts back the pixels under the line (a marker is then drawn where it was).
  void Hide(Canvas& canvas);
  // The surface was drawn afresh: nothing to put back.
  void Forget() { shown_ = false; }
  int x() const { return x_; }

 private:
  bool shown_ = false;
  int x_ = 0;
  std::vector<Rgb> saved_;
};

// Inserted texts: one as it is placed (weight 200), or the whole table again (weight 100), in "宋体" at
// the size of each.
void DrawInsertedText(Canvas& canvas, const labels::InsertedText& text, int weight);
void DrawInsertedTexts(Canvas& canvas, std::span<const labels::InsertedText> table);

// The items of an IPA file as the top band writes them (UTF-8 texts).
std::vector<IpaMark> IpaMarksOf(std::span<const labels::IpaItem> items);

}  // namespace voxtrel
