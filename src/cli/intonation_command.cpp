// voxtrel-cli intonation FILE --from S --to S [--segments N1,N2,…] [--lead MS] [--high-margin P]
//   [--low-margin P] [--save X.itn]: the intonation analysis of the stretch --from … --to as JSON: the
// syllables (split at the ends of voiced stretches, with their 13-point and 9-point contours in semitones
// above 64 Hz), and each segment's extremes and pitch range.
//
// The pitch is the fast pitch of the view the main window would show the stretch in (the screen of the
// paged views that holds it, else a view starting at it), reusing a pitch trailer of the file, as the
// intonation window takes it. Segment boundaries go at the ends of syllables N1, N2, … (as clicks at those
// ends would set them); --lead is the voiceless lead of the first syllable in ms (0 … 200); the margins are
// percent of each segment's own span (0 … 50, default 0) above its highest and below its lowest F0.
// --save appends the analysis as a record to an .itn file, as "保存数据" does.
// Frames are the analysis's 10-ms frames counted from --from; the *_s fields are seconds in the file.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/cli_sound.h"
#include "cli/json_string.h"
#include "cli/intonation_cli.h"
#include "dsp/pitch_extractor.h"
#include "dsp/semitones.h"
#include "intonation/intonation_files.h"
#include "intonation/intonation_messages.h"
#include "intonation/pitch_range.h"
#include "intonation/segments.h"
#include "intonation/sentence_analysis.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kName = "intonation";
constexpr const char* kUsage =
    "intonation FILE --from S --to S [--segments N1,N2,...] [--lead MS] [--high-margin P] [--low-margin P] "
    "[--save X.itn]";
constexpr const char* kHelp =
    "The intonation analysis of the stretch FROM ... TO (2.00 ... 9.50 s) as JSON: syllables at the ends of\n"
    "voiced stretches with 13-point contours over each syllable and 9-point contours over its voiced part\n"
    "(semitones above 64 Hz), and every segment's extremes and pitch range.\n"
    "  --segments N1,N2,...  segment boundaries at the ends of syllables N1, N2, ... (1-based, ascending)\n"
    "  --lead MS             voiceless lead of the first syllable, 0 ... 200 ms (default 0)\n"
    "  --high-margin P       range high value P % of the segment's span above its highest F0 (0 ... 50)\n"
    "  --low-margin P        range low value P % of the segment's span below its lowest F0 (0 ... 50)\n"
    "  --save X.itn          append the analysis to an intonation data file (at most 5 records)\n"
    "Frames count 10 ms from FROM; the *_s fields are seconds in the file.\n";

// The command line after Parse: times in seconds, segments as 1-based syllable numbers in strictly
// ascending order, margins in percent. An empty save means that no data file is written.
struct Options {
  std::string file;
  double from = 0.0, to = 0.0;
  std::vector<int> segments;
  unsigned lead_ms = 0;
  int high_margin = 0, low_margin = 0;
  std::string save;
};

// Takes the text only if from_chars consumes all of it: "12" gives 12, while "", "12ms", "+5" and
// a number too large for long give nullopt. A minus sign is accepted, so callers check the range
// themselves.
std::optional<long> ParseWhole(const std::string& text) {
  long v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

int Usage(std::ostream& err, const std::string& why) {
  return PrintUsage(err, kName, kUsage, why);
}

// Returns nullopt when the arguments hold, otherwise the text of the problem for the usage
// message. On a problem o may be partly filled and must not be used. Limits that depend on the
// recording, such as the number of syllables, are left to RunIntonation.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& o) {
  std::string error;
  const std::optional<FrameArgs> parsed =
      ParseFrameArgs(args, {"--from", "--to", "--segments", "--lead", "--high-margin", "--low-margin", "--save"}, {}, error);
  if (!parsed) return error;
  o.file = parsed->file;
  if (o.file.empty()) return std::string("no sound file given");
  if (!parsed->Has("--from") || !parsed->Has("--to")) return std::string("--from and --to are needed");
  const std::optional<double> from = ParseDecimalSeconds(parsed->options.at("--from"));
  const std::optional<double> to = ParseDecimalSeconds(parsed->options.at("--to"));
  if (!from || !to) return std::string("--from and --to take a time in seconds");
  o.from = *from;
  o.to = *to;
  if (parsed->Has("--segments")) {
    std::stringstream list(parsed->options.at("--segments"));
    // Splits at commas: "2,5" gives 2 and 5, and "2,,5" fails because ParseWhole refuses the empty
    // item between the commas. An empty value yields no item at all and is caught after the loop.
    for (std::string item; std::getline(list, item, ',');) {
      const std::optional<long> n = ParseWhole(item);
      // Comparing with the last number stored refuses both a descending list and a repeated number
      // such as 2,2. The upper bound is only the general maximum, since the syllables of this
      // recording are not counted yet.
      if (!n || *n < 1 || *n > kMaxSyllables || (!o.segments.empty() && *n <= o.segments.back()))
        return std::string("--segments takes ascending syllable numbers, such as 2,5");
      o.segments.push_back(static_cast<int>(*n));
    }
    if (o.segments.empty()) return std::string("--segments takes ascending syllable numbers, such as 2,5");
  }
  if (parsed->Has("--lead")) {
    const std::optional<long> ms = ParseWhole(parsed->options.at("--lead"));
    // A wide limit that just keeps the value fit for the conversion to unsigned. Whether the lead
    // is acceptable is decided by VoicelessLeadFrames once the start of the sentence is known.
    if (!ms || *ms < 0 || *ms > 100000) return std::string("--lead takes whole milliseconds");
    o.lead_ms = static_cast<unsigned>(*ms);
  }
  // Each option name is paired with a pointer to its field, so both margins go through the same
  // range check. An option that is not given leaves its field at 0.
  for (const auto& [name, value] : {std::pair<const char*, int*>{"--high-margin", &o.high_margin},
                                    std::pair<const char*, int*>{"--low-margin", &o.low_margin}}) {
    if (!parsed->Has(name)) continue;
    const std::optional<long> p = ParseWhole(parsed->options.at(name));
    if (!p || *p < 0 || *p > kMaxMarginPercent)
      return std::string(intonation_text::kOutOfBounds) + " (" + name + " takes a percentage of 0 ... 50)";
    *value = static_cast<int>(*p);
  }
  if (parsed->Has("--save")) o.save = parsed->options.at("--save");
  return std::nullopt;
}

// The view the window shows the selection in: the first of the paged screens that holds all of it, or, when
// none does, a screen starting at it.
ViewPitchRequest ViewOfSelection(std::span<const int16_t> signal, const Workspace& ws, int32_t sel_start, int32_t sel_end) {
  // The first screen that holds both ends wins. A selection that crosses from one screen into the
  // next fits neither and takes the view built below, unless another paged screen holds it whole.
  for (const ViewPitchRequest& v : PagedViews(signal, ws.SampleRate, ws.ClientWidth, ws.TimeScale)) {
    if (v.view_start <= sel_start && sel_end <= v.view_start + v.view_length) return v;
  }
  ViewPitchRequest v;
  v.signal = signal;
  v.sample_rate = ws.SampleRate;
  v.time_scale = ws.TimeScale;
  v.client_width = ws.ClientWidth;
  v.view_start = sel_start;
  // Samples in one screen: the columns right of the margin, times samples per second, over columns
  // per second. With 900 such columns, 16000 Hz and 100 columns per second that is 144000 samples,
  // or 9 s. The product is formed in 64 bits, and the next line cuts the view at the end of the
  // signal.
  const int64_t screen = int64_t{ws.ClientWidth - LeftMargin} * ws.SampleRate / ws.TimeScale;
  v.view_length = static_cast<int32_t>(std::min<int64_t>(screen, static_cast<int64_t>(signal.size()) - sel_start));
  return v;
}

// JSON has no way to write NaN or infinity, so a value that is not finite is printed as 0. The
// format must consume exactly one double.
std::string Num(double v, const char* format = "%.2f") {
  char text[64];
  std::snprintf(text, sizeof text, format, std::isfinite(v) ? v : 0.0);
  return text;
}

// Points below kVoicedHz are printed as 0.00 without going through HzToSemitone, as an unvoiced
// point has no pitch to convert. On the scale above 64 Hz a point at 128 Hz prints as 12.00.
template <size_t N>
std::string SemitoneList(const std::array<float, N>& hz) {
  std::string s = "[";
  for (size_t j = 0; j < N; ++j) s += (j ? ", " : "") + Num(hz[j] < kVoicedHz ? 0.0 : HzToSemitone(hz[j]));
  return s + "]";
}

// Only formats: the record must already have its bounds, contours, segments and ranges.
// first_frame_column is the 10-ms column of the file at which the analysis frames begin to count.
std::string Json(const Options& o, int32_t rate, const SentencePitch& pitch, const IntonationRecord& r,
                 int first_frame_column) {
  // Turns an analysis frame into seconds of the file. With first_frame_column 150, frame 25 is
  // column 175 and prints as 1.75.
  auto seconds = [&](int frame) { return Num((first_frame_column + frame) / 100.0); };
  std::string j = "{\n";
  j += "  \"file\": " + JsonString(o.file) + ",\n";
  j += "  \"sample_rate\": " + std::to_string(rate) + ",\n";
  j += "  \"from\": " + Num(o.from, "%.3f") + ",\n  \"to\": " + Num(o.to, "%.3f") + ",\n";
  j += "  \"frames\": " + std::to_string(pitch.LastFrame()) + ",\n";
  // A highest value of 0 marks a sentence without voiced frames; the lowest is then printed as 0
  // too instead of whatever the search left in it. The segments below treat their minimum the same
  // way.
  j += "  \"sentence\": {\"start_frame\": " + std::to_string(pitch.start) + ", \"end_frame\": " +
       std::to_string(pitch.end) + ", \"start_s\": " + seconds(pitch.start) + ", \"end_s\": " + seconds(pitch.end) +
       ", \"highest_hz\": " + Num(pitch.highest, "%.1f") + ", \"lowest_hz\": " +
       Num(pitch.highest > 0 ? pitch.lowest : 0.0, "%.1f") + "},\n";
  j += "  \"syllables\": [\n";
  for (int s = 0; s < r.SyllableCount(); ++s) {
    const size_t i = static_cast<size_t>(s);
    // Neighbouring syllables share one stored bound, the last frame of the earlier one. Bounds 10,
    // 40, 75 therefore mean frames 10 to 40 and 41 to 75; only the first syllable starts on its
    // bound itself.
    const int first = s == 0 ? r.syllable_bounds[0] : r.syllable_bounds[i] + 1;
    j += "    {\"number\": " + std::to_string(s + 1) + ", \"start_frame\": " + std::to_string(first) +
         ", \"voicing_onset_frame\": " + std::to_string(r.voicing_onsets[i]) + ", \"end_frame\": " +
         std::to_string(r.syllable_bounds[i + 1]) + ", \"start_s\": " + seconds(first) + ", \"end_s\": " +
         seconds(r.syllable_bounds[i + 1]) + ",\n     \"contour13_st\": " + SemitoneList(r.contour13[i]) +
         ",\n     \"voiced_contour9_st\": " + SemitoneList(r.voiced_contour9[i]) + "}";
    j += s + 1 < r.SyllableCount() ? ",\n" : "\n";
  }
  j += "  ],\n  \"segments\": [\n";
  for (int g = 0; g < r.segment_count; ++g) {
    const size_t i = static_cast<size_t>(g);
    // segment_syllables holds 0-based first syllables, so the next entry read as it stands is the
    // 1-based last one: entries 0, 2, 5 give syllables 1 to 2 and 3 to 5. Frame bounds are shared
    // as with syllables, hence the extra 1 from the second segment on.
    j += "    {\"number\": " + std::to_string(g + 1) + ", \"first_syllable\": " +
         std::to_string(r.segment_syllables[i] + 1) + ", \"last_syllable\": " + std::to_string(r.segment_syllables[i + 1]) +
         ", \"start_frame\": " + std::to_string(r.segment_bounds[i] + (g > 0 ? 1 : 0)) + ", \"end_frame\": " +
         std::to_string(r.segment_bounds[i + 1]) + ",\n     \"max_f0_hz\": " + Num(r.max_f0[i], "%.1f") +
         ", \"min_f0_hz\": " + Num(r.max_f0[i] > 0 ? r.min_f0[i] : 0.0f, "%.1f") + ", \"max_st\": " +
         Num(HzToSemitone(r.max_f0[i])) + ", \"min_st\": " + Num(r.max_f0[i] > 0 ? HzToSemitone(r.min_f0[i]) : 0.0) +
         ",\n     \"high_st\": " + Num(r.high_st[i]) + ", \"low_st\": " + Num(r.low_st[i]) + ", \"high_hz\": " +
         Num(r.high_hz[i]) + ", \"low_hz\": " + Num(r.low_hz[i]) + "}";
    j += g + 1 < r.segment_count ? ",\n" : "\n";
  }
  j += "  ]\n}\n";
  return j;
}

// Each step works on what the earlier ones left in pitch and record: syllables, lead, contours,
// segment boundaries, ranges, offsets. Keep this order when adding a step. The JSON is written
// last, so a run that fails anywhere, saving included, leaves stdout empty.
int RunIntonation(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  using namespace intonation_text;
  Options o;
  if (const auto problem = Parse(args, o)) return Usage(err, *problem);

  auto ws = std::make_unique<Workspace>();
  const SoundFileResult opened = OpenSoundForBatch(*ws, o.file, 0);
  if (!IsLoaded(opened)) {
    return ReportRefusal(opened, err, o.file);
  }
  const int32_t rate = ws->SampleRate;
  const int32_t count = ws->SampleCount;
  // A view into the workspace's own buffer, which the view request below carries on, so ws must
  // live until the pitch has been computed.
  const std::span<const int16_t> signal(ws->SignalBuffer.data(), static_cast<size_t>(count));
  // Rounds to the nearest sample, 2.5 s at 16000 Hz being 40000. The limit to count is applied
  // while the value is still a double, so that a very large time cannot overflow the conversion to
  // int32_t.
  const int32_t sel_start = static_cast<int32_t>(std::min<double>(std::floor(o.from * rate + 0.5), count));
  const int32_t sel_end = static_cast<int32_t>(std::min<double>(std::floor(o.to * rate + 0.5), count));
  // Judges the limited positions: --from 0 --to 9 on an 8-second file is checked, and analysed, as
  // 8 seconds, while a start beyond the end leaves nothing selected.
  switch (CheckSentenceSelection(sel_start, sel_end, rate)) {
    case SelectionCheck::kNothingSelected:
      return IntonationError(err, kName, kNoSelection, "--to must lie after --from, inside the signal", kExitUsage);
    case SelectionCheck::kTooShortOrLong:
      return IntonationError(err, kName, kBadLength, "the stretch must last 2.00 to 9.50 seconds", kExitUsage);
    case SelectionCheck::kOk: break;
  }

  const ViewPitchRequest view = ViewOfSelection(signal, *ws, sel_start, sel_end);
  PitchExtractor extractor;
  // Pitch is computed over the whole view, not just the stretch, to match the window's curve. The
  // stretch is cut out afterwards, which is why SentenceFirstFrame needs the view's start as well
  // as the selection's.
  const ViewPitchResult track =
      AnalyzeViewPitch(view, std::span<float>(ws->PitchCurve), std::span<float>(ws->PitchCurveBackup), extractor);
  SentencePitch pitch = SentencePitchOf(track.pitch_track, SentenceFirstFrame(sel_start, view.view_start, rate),
                                        SentenceFrameCount(sel_start, sel_end, rate), rate);
  IntonationRecord record;
  switch (SplitSyllables(pitch, record).status) {
    case SyllableSplit::kNoVoicedStretch:
      return IntonationError(err, kName, kNoVoicedStretch, "no voiced stretch both starts and ends inside the stretch",
                             kExitRefused);
    case SyllableSplit::kTooManySyllables:
      return IntonationError(err, kName, kTooManySyllables, "more than 29 syllables; choose a shorter stretch",
                             kExitRefused);
    case SyllableSplit::kOk: break;
  }
  // Can be checked only here, because the lead may not reach before the stretch and the room for
  // it depends on pitch.start.
  const std::optional<int> lead = VoicelessLeadFrames(o.lead_ms, pitch.start);
  if (!lead) {
    return IntonationError(err, kName, kLeadTooLong,
                           "the lead may be at most 200 ms and may not reach before the stretch", kExitUsage);
  }
  // Goes before BuildContours, since the 13-point contour covers the whole first syllable, its
  // voiceless lead included.
  ApplyVoicelessLead(*lead, pitch, record);
  BuildContours(pitch, record);

  for (const int n : o.segments) {
    // The end of the last syllable already closes the last segment, so a boundary there would
    // leave an empty one. With 5 syllables, 1 to 4 are accepted.
    if (n >= record.SyllableCount()) {
      return IntonationError(err, kName, "输入数不合要求！",
                             "--segments: syllable " + std::to_string(n) + " is the last one or beyond (" +
                                 std::to_string(record.SyllableCount()) + " syllables)",
                             kExitUsage);
    }
    // Entry 0 is the start of the first syllable, so the 1-based number n indexes the end of
    // syllable n without a shift.
    const BoundaryEdit e = InsertSegmentBoundary(pitch, record, record.syllable_bounds[static_cast<size_t>(n)]);
    if (e == BoundaryEdit::kTooManySegments)
      return IntonationError(err, kName, kTooManySegments, "at most 15 segments", kExitUsage);
    if (e != BoundaryEdit::kInserted)
      return IntonationError(err, kName, "输入数不合要求！", "--segments: no segment boundary can go after syllable " + std::to_string(n),
                             kExitUsage);
  }
  // Run once after all boundaries are in; Json reads the first and last syllable of each segment
  // from what it fills.
  UpdateSegmentSyllables(record);
  RangeAnswers answers;
  answers.high_margin = o.high_margin;
  answers.low_margin = o.low_margin;
  for (int g = 0; g < record.segment_count; ++g) {
    const RangeOutcome range = DetermineSegmentRange(record, g, answers, TrainingRange{});
    // A segment for which no range could be determined is skipped, and its range fields stay as
    // they were.
    if (range.range) StoreSegmentRange(record, g, *range.range);
  }
  UpdateContourOffsets(record);

  if (!o.save.empty()) {
    // Saving comes after every change to the record, so the file gets the same finished analysis
    // that the JSON shows. Each failure returns its own message and exit code before anything is
    // printed.
    const ItnSaveResult saved = AppendRecordToItn(o.save, record);
    switch (saved.status) {
      case ItnSave::kSaved: break;
      case ItnSave::kFull:
        return IntonationError(err, kName, kFileFull, "the data file already holds 5 records; it was left as it was",
                               kExitCantCreate);
      case ItnSave::kFormat:
        return IntonationError(err, kName, kFileFormat, "the file is not an intonation data file; it was left as it was",
                               kExitRefused);
      case ItnSave::kCannotWrite:
        return IntonationError(err, kName, kCannotWrite, "the data file cannot be written: " + o.save,
                               kExitCantCreate);
    }
  }
  // The column of the first frame, rounded down: sample 24100 at 16000 Hz gives 150. The product
  // needs 64 bits, as it passes the int32_t range from about 21.5 million samples on.
  out << Json(o, rate, pitch, record, static_cast<int>(int64_t{sel_start} * 100 / rate));
  return kExitOk;
}

const CliRegistrar kIntonation({kName, kUsage, kHelp, RunIntonation});

}  // namespace
}  // namespace voxtrel::cli
