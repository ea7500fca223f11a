// Praat pitch files (PitchTier, Pitch; long, short and UTF-16 text) on arbitrary bytes: the reader either
// refuses with a reason or gives a track whose points are finite and, for a tier, sorted and voiced; the
// track then fills trailer columns with periods that are 0 or positive, and a tier written from those
// columns reads back.
#include <cmath>
#include <string_view>

#include "fuzz_support.h"
#include "sound/praat_pitch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel;
  constexpr int32_t kRate = 11025;
  constexpr int16_t kScale = 100;
  constexpr int32_t kColumns = 300;
  const PraatPitchRead read = ParsePraatPitch(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(read.track.has_value() == read.error.empty());
  if (!read.track) return 0;
  const PraatPitchTrack& track = *read.track;
  for (size_t i = 0; i < track.points.size(); ++i) {
    FUZZ_CHECK(std::isfinite(track.points[i].time_s));
    if (track.kind == PraatPitchKind::kPitchTier) {
      FUZZ_CHECK(track.points[i].f0_hz > 0.0);
      if (i > 0) FUZZ_CHECK(track.points[i - 1].time_s <= track.points[i].time_s);
    }
  }
  const std::vector<float> columns =
      PraatTrackToColumns(track, kColumns, kRate, kScale, kDefaultTierGapColumns / kScale);
  FUZZ_CHECK(columns.size() == size_t{kColumns});
  for (float period : columns) FUZZ_CHECK(period == 0.0f || period > 0.0f);
  const std::string text = PitchTierText(0.0, kColumns / double{kScale}, VoicedColumnPoints(columns, kRate, kScale));
  FUZZ_CHECK(ParsePraatPitch(text).track.has_value());
  return 0;
}
