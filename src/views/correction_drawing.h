#pragma once
// The pitch-correction views in the main window's middle band: the red reference image (narrow band or
// cepstrum) with its grid and texts, and the track line drawn over it after every correction. The image is
// kept as a picture so that the track can be redrawn over it without analysing again.

#include <QImage>
#include <span>

#include "frame/correction_view.h"
#include "platform/canvas.h"

namespace voxtrel {

// The image as a picture: pixel (i, 249 − r) is RGB(255, g, g) for level g of row r of column i.
QImage CorrectionPicture(const frame::CorrectionImage& image);

// Clears the band, writes the texts, draws the picture at (20, 189) and the grid. harmonic_number is shown
// in the narrow-band text.
void DrawCorrectionView(Canvas& canvas, const frame::CorrectionImage& image, const QImage& picture,
                        frame::CorrectionKind kind, int harmonic_number, int32_t sample_rate, int32_t client_width);

// The picture copied back and the track (the view's PitchTrack, periods at SampleRate) drawn over it.
void DrawCorrectionTrack(Canvas& canvas, const QImage& picture, std::span<const float> track, frame::CorrectionKind kind,
                         int harmonic_number, int decimation, int32_t client_width);

std::string NarrowBandCorrectionTitle(int harmonic_number);

}  // namespace voxtrel
