#include "sound/praat_pitch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "text/praat_number.h"

namespace voxtrel {

namespace {

constexpr char kTextFileType[] = "ooTextFile";
constexpr char kBinaryFileTag[] = "ooBinaryFile";
constexpr char kPitchTierClass[] = "PitchTier";
constexpr char kPitchClass[] = "Pitch 1";
// Far beyond any real track (a day at 100 frames a second), so that a corrupt count is refused before
// anything is allocated for it.
constexpr double kMaxCount = 1e7;

// Strings and numbers sit in separate lists, so their order relative to each other is lost; the
// readers depend only on the order within each list. The cursor `at` is shared by everything that
// reads numbers, so a field skipped or read twice shifts all that follow.
struct Tokens {
  std::vector<std::string> strings;  // quoted strings in order
  std::vector<double> numbers;       // numbers in order
  size_t at = 0;                     // next number
  // When the numbers run out, *v keeps its old value, which ReadPitch relies on.
  bool Next(double* v) {
    if (at >= numbers.size()) return false;
    *v = numbers[at++];
    return true;
  }
  size_t left() const { return numbers.size() - at; }
};

// UTF-16 text (with its byte-order mark) to 8-bit text; the fields that matter are ASCII.
std::string Narrow(std::string_view bytes) {
  if (bytes.size() < 2) return std::string(bytes);
  const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
  const bool le = b0 == 0xFF && b1 == 0xFE, be = b0 == 0xFE && b1 == 0xFF;
  if (!le && !be) return std::string(bytes);
  std::string out;
  // An odd byte left at the end is dropped.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[le ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[le ? i + 1 : i]);
    // Each 16-bit unit outside ASCII becomes one '?', so a character stored as a surrogate pair
    // gives two.
    out.push_back(hi == 0 && lo < 0x80 ? static_cast<char>(lo) : '?');
  }
  return out;
}

bool ParseNumber(const std::string& word, double* v) {
  if (word == "--undefined--") {
    *v = NAN;
    return true;
  }
  const char c = word[0];
  // Checking the first character keeps label words such as "nan" or "inf", which strtod would
  // accept, from counting as numbers.
  if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')) return false;
  char* end = nullptr;
  *v = std::strtod(word.c_str(), &end);
  // The whole word must be consumed: "10" is a number, "10x" is a label.
  return end == word.c_str() + word.size();
}

// Words that are neither strings nor numbers are dropped, which makes the long and short forms
// look alike: "number = 0.5" and a bare "0.5" both yield just 0.5.
Tokens Tokenize(const std::string& text) {
  Tokens t;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '!') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      std::string s;
      for (++i; i < text.size(); ++i) {
        if (text[i] == '"') {
          // A doubled quote inside a string stands for one quote character and does not end it.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            s.push_back('"');
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          s.push_back(text[i]);
        }
      }
      t.strings.push_back(s);
    } else if (c == '[') {  // "[1]", "[]": an index label
      while (i < text.size() && text[i] != ']') ++i;
      // Steps over the closing bracket. If there is none, i ends one past the size and the outer
      // loop stops.
      ++i;
    } else {
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '"' &&
             text[end] != '!')
        ++end;
      const std::string word = text.substr(i, end - i);
      double v = 0.0;
      if (ParseNumber(word, &v)) t.numbers.push_back(v);
      i = end;
    }
  }
  return t;
}

PraatPitchRead Refuse(std::string why) { return PraatPitchRead{std::nullopt, std::move(why)}; }

// The order of the tests matters: only a finite, whole number within kMaxCount reaches the cast,
// so neither the cast nor the product can overflow. Three points of two numbers each need 6, so
// with 5 left the count is refused.
bool ValidCount(double n, size_t left, size_t numbers_each) {
  return std::isfinite(n) && n >= 0 && n <= kMaxCount && n == std::floor(n) &&
         static_cast<size_t>(n) * numbers_each <= left;
}

PraatPitchRead ReadTier(Tokens& t) {
  PraatPitchTrack track;
  double n = 0;
  if (!t.Next(&track.xmin_s) || !t.Next(&track.xmax_s) || !t.Next(&n)) return Refuse("the PitchTier ends early");
  if (!std::isfinite(track.xmin_s) || !std::isfinite(track.xmax_s) || track.xmax_s < track.xmin_s)
    return Refuse("the PitchTier's time domain is not valid");
  if (!ValidCount(n, t.left(), 2)) return Refuse("the PitchTier's point count does not fit the file");
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    PraatPitchPoint p;
    // The results of Next can be ignored here because ValidCount has already shown that two
    // numbers remain for each point.
    t.Next(&p.time_s);
    t.Next(&p.f0_hz);
    if (!std::isfinite(p.time_s) || !std::isfinite(p.f0_hz) || p.f0_hz <= 0.0)
      return Refuse("point " + std::to_string(i + 1) + " of the PitchTier is not a time and a positive frequency");
    track.points.push_back(p);
  }
  // TierAt searches by bisection and needs this order; points with equal times stay in file order.
  std::stable_sort(track.points.begin(), track.points.end(),
                   [](const PraatPitchPoint& a, const PraatPitchPoint& b) { return a.time_s < b.time_s; });
  return PraatPitchRead{std::move(track), {}};
}

PraatPitchRead ReadPitch(Tokens& t) {
  PraatPitchTrack track;
  track.kind = PraatPitchKind::kPitch;
  double nx = 0, x1 = 0, ceiling = 0, max_candidates = 0;
  if (!t.Next(&track.xmin_s) || !t.Next(&track.xmax_s) || !t.Next(&nx) || !t.Next(&track.frame_step_s) ||
      !t.Next(&x1) || !t.Next(&ceiling) || !t.Next(&max_candidates))
    return Refuse("the Pitch ends early");
  // The negated comparisons also refuse NaN, for which a plain "<= 0" would be false.
  if (!std::isfinite(track.xmin_s) || !std::isfinite(track.xmax_s) || !std::isfinite(x1) ||
      !(track.frame_step_s > 0.0) || !std::isfinite(track.frame_step_s) || !(ceiling > 0.0))
    return Refuse("the Pitch's time sampling is not valid");
  // Two is the least a frame can take, its intensity and candidate count; the candidates
  // themselves are checked frame by frame.
  if (!ValidCount(nx, t.left(), 2)) return Refuse("the Pitch's frame count does not fit the file");
  for (size_t i = 0; i < static_cast<size_t>(nx); ++i) {
    double intensity = 0, candidates = 0;
    t.Next(&intensity);
    t.Next(&candidates);
    // If earlier frames used up the numbers, candidates is still 0 and the frame is refused here.
    if (!ValidCount(candidates, t.left(), 2) || candidates < 1)
      return Refuse("frame " + std::to_string(i + 1) + " of the Pitch has no valid candidate count");
    double frequency = 0;
    // Every pair is read although only the first is used, so that the cursor stands at the next
    // frame's intensity.
    for (size_t k = 0; k < static_cast<size_t>(candidates); ++k) {
      double f = 0, strength = 0;
      t.Next(&f);
      t.Next(&strength);
      if (k == 0) frequency = f;
    }
    const bool voiced = std::isfinite(frequency) && frequency > 0.0 && frequency < ceiling;
    // Unvoiced frames are stored too, with 0 Hz, because FramesAt computes a frame's index from
    // its time.
    track.points.push_back({x1 + static_cast<double>(i) * track.frame_step_s, voiced ? frequency : 0.0});
  }
  return PraatPitchRead{std::move(track), {}};
}

// The tier's value at t, or 0 where it counts as unvoiced.
double TierAt(const std::vector<PraatPitchPoint>& points, double t, double max_gap_s, double edge_s) {
  // `after` is the first point at or after t, so prev lies strictly before t. Once an exact hit
  // has returned, prev < t < next holds and the division below cannot be by zero.
  const auto after = std::lower_bound(points.begin(), points.end(), t,
                                      [](const PraatPitchPoint& p, double v) { return p.time_s < v; });
  const PraatPitchPoint* next = after != points.end() ? &*after : nullptr;
  const PraatPitchPoint* prev = after != points.begin() ? &*(after - 1) : nullptr;
  if (next && next->time_s == t) return next->f0_hz;
  // Points of 100 Hz at 0.01 s and 120 Hz at 0.02 s give 110 Hz at 0.015 s if the gap is allowed.
  if (prev && next && next->time_s - prev->time_s <= max_gap_s) {
    const double w = (t - prev->time_s) / (next->time_s - prev->time_s);
    return prev->f0_hz + w * (next->f0_hz - prev->f0_hz);
  }
  const double to_prev = prev ? t - prev->time_s : INFINITY;
  const double to_next = next ? next->time_s - t : INFINITY;
  // Reached outside the tier or in too wide a gap. With points at columns 3 and 5 and a limit of
  // 1.5 columns, column 4 is a whole column from both, beyond the half-column edge, and is
  // unvoiced. An empty tier has two infinite distances and ends here as well.
  if (std::min(to_prev, to_next) > edge_s) return 0.0;
  return to_prev <= to_next ? prev->f0_hz : next->f0_hz;
}

// The Pitch's value at t: its nearest frame decides voicing; between two voiced frames it is interpolated.
double FramesAt(const PraatPitchTrack& track, double t) {
  const auto& frames = track.points;
  if (frames.empty()) return 0.0;
  const double x1 = frames.front().time_s;
  // p is the time in fractional frames: with x1 = 0.02 and a step of 0.01, t = 0.034 gives p =
  // 1.4, so frame 1 decides voicing and frame 2 enters with weight 0.4.
  const double p = (t - x1) / track.frame_step_s;
  const double nearest = std::round(p);
  if (nearest < 0 || nearest >= static_cast<double>(frames.size())) return 0.0;
  const auto j = static_cast<size_t>(nearest);
  if (frames[j].f0_hz <= 0.0) return 0.0;
  const double lo = std::floor(p);
  // Up to half a step outside the first or last frame there is no second neighbour, so the nearest
  // frame's value stands.
  if (lo < 0 || lo + 1 >= static_cast<double>(frames.size())) return frames[j].f0_hz;
  const auto i = static_cast<size_t>(lo);
  if (frames[i].f0_hz <= 0.0 || frames[i + 1].f0_hz <= 0.0) return frames[j].f0_hz;
  const double w = p - lo;
  return frames[i].f0_hz + w * (frames[i + 1].f0_hz - frames[i].f0_hz);
}

}  // namespace

PraatPitchRead ParsePraatPitch(std::string_view file_bytes) {
  // The tag counts only near the start, so a text file that mentions it further on is still
  // parsed.
  if (file_bytes.find(kBinaryFileTag) != std::string_view::npos && file_bytes.find(kBinaryFileTag) < 16)
    return Refuse("a binary Praat file; save it from Praat as a text file");
  Tokens t = Tokenize(Narrow(file_bytes));
  if (t.strings.size() < 2 || t.strings[0] != kTextFileType)
    return Refuse("not a Praat text file (no \"File type = \"ooTextFile\"\")");
  if (t.strings[1] == kPitchTierClass) return ReadTier(t);
  if (t.strings[1] == kPitchClass) return ReadPitch(t);
  return Refuse("a Praat " + t.strings[1] + ", not a PitchTier or a Pitch");
}

std::string PitchTierText(double xmin_s, double xmax_s, std::span<const PraatPitchPoint> points) {
  std::string text = "File type = \"ooTextFile\"\nObject class = \"PitchTier\"\n\n";
  text += "xmin = " + PraatNumber(xmin_s) + " \nxmax = " + PraatNumber(xmax_s) + " \n";
  text += "points: size = " + std::to_string(points.size()) + " \n";
  for (size_t i = 0; i < points.size(); ++i) {
    text += "points [" + std::to_string(i + 1) + "]:\n    number = " + PraatNumber(points[i].time_s) +
            " \n    value = " + PraatNumber(points[i].f0_hz) + " \n";
  }
  return text;
}

std::vector<PraatPitchPoint> VoicedColumnPoints(std::span<const float> periods, int32_t sample_rate,
                                                int16_t time_scale) {
  std::vector<PraatPitchPoint> points;
  if (sample_rate <= 0 || time_scale <= 0) return points;
  for (size_t c = 0; c < periods.size(); ++c) {
    const double f0 = sample_rate / static_cast<double>(periods[c]);
    // A zero period makes the division above infinite, and this test drops it. A period of 100
    // samples at 16,000 Hz in column 50, at 100 columns a second, becomes 160 Hz at 0.5 s.
    if (periods[c] > 0.0f && std::isfinite(f0)) points.push_back({static_cast<double>(c) / time_scale, f0});
  }
  return points;
}

std::vector<float> PraatTrackToColumns(const PraatPitchTrack& track, int32_t columns, int32_t sample_rate,
                                       int16_t time_scale, double max_gap_s) {
  std::vector<float> out(static_cast<size_t>(std::max(columns, 0)), 0.0f);
  if (sample_rate <= 0 || time_scale <= 0) return out;
  // Turns the edge from columns into seconds, the unit of max_gap_s and the track's times.
  const double edge_s = kTierEdgeColumns / time_scale;
  for (size_t c = 0; c < out.size(); ++c) {
    const double t = static_cast<double>(c) / time_scale;
    const double f0 = track.kind == PraatPitchKind::kPitch ? FramesAt(track, t)
                                                            : TierAt(track.points, t, max_gap_s, edge_s);
    // A frequency whose period a float cannot hold (a corrupt or absurd value) counts as unvoiced.
    const double period = f0 > 0.0 ? sample_rate / f0 : 0.0;
    const bool holds = std::isfinite(period) && period >= std::numeric_limits<float>::min() &&
                       period <= std::numeric_limits<float>::max();
    out[c] = holds ? static_cast<float>(period) : 0.0f;
  }
  return out;
}

}  // namespace voxtrel
