// voxtrel-cli labels FILE.wav|FILE.lbl and voxtrel-cli ipa FILE.ipa: the label tiers of a sound file and
// the items of an IPA file, as JSON with times in seconds. Texts are given in UTF-8 (the files hold GBK
// with the IPA codes).
#include <cstdio>
#include <optional>

#include "cli/cli_command.h"
#include "cli/cli_sound.h"
#include "cli/json_string.h"
#include "cli/stats_cli.h"
#include "labels/ipa_file.h"
#include "labels/label_file.h"
#include "labels/label_messages.h"
#include "sound/sound_limits.h"
#include "text/ipa_codes.h"
#include "text/regular_file.h"

namespace voxtrel::cli {
namespace {

// Upper limit for --rate, in Hz.
constexpr int32_t kMaxRate = 192'000;

const StatsCommand kLabels{
    "labels", "labels FILE.wav|FILE.lbl [--rate HZ]",
    "The four label tiers of a sound file, read from the .lbl file beside it (its extension replaced),\n"
    "as JSON: per tier the markers and the labels (point labels on a marker, segment labels between two\n"
    "markers) with sample positions and times in seconds. Given a .lbl file, the rate is taken from the WAV\n"
    "file beside it, or from --rate when there is none. A WAV file without a label file has empty tiers.\n"};

const StatsCommand kIpa{
    "ipa", "ipa FILE.ipa",
    "The IPA items of an IPA file (a WAV file followed by its items and the optional pitch trailer) as\n"
    "JSON: each item's text, its sample position and its time in seconds, with the signal's rate and\n"
    "length and whether the file carried a pitch curve.\n"};

// Six decimals keep neighbouring samples apart even at 192000 Hz, where they lie about 5
// microseconds apart. The rate must not be 0; both commands settle it before they print a time.
std::string Seconds(int64_t sample, int32_t rate) {
  char s[48];
  std::snprintf(s, sizeof s, "%.6f", static_cast<double>(sample) / rate);
  return s;
}

// The length test comes first because size() - 4 would wrap around for a shorter path and compare
// would throw. The match is exact, letter case included.
bool EndsWithLbl(const std::string& path) {
  return path.size() >= 4 && path.compare(path.size() - 4, 4, labels::kLabelFileExtension) == 0;
}

std::optional<std::string> WavBeside(const std::string& lbl) {
  const std::string base = PathWithoutExtension(lbl);
  for (const char* ext : {".wav", ".WAV", ".Wav"}) {
    if (IsRegularFile(base + ext)) return base + ext;
  }
  return std::nullopt;
}

// Expects a rate that is already settled. Tiers are numbered from 1 in the output, and a tier
// without entries still appears, with empty arrays.
std::string TiersJson(const labels::LabelSet& set, int32_t rate) {
  std::string j = "  \"tiers\": [\n";
  for (int t = 0; t < labels::kTierCount; ++t) {
    const labels::Tier& tier = set.tiers[static_cast<size_t>(t)];
    j += "    {\"tier\": " + std::to_string(t + 1) + ", \"markers\": [";
    for (size_t i = 0; i < tier.markers.size(); ++i) {
      j += (i ? ", " : "") + std::string("{\"sample\": ") + std::to_string(tier.markers[i]) +
           ", \"time_s\": " + Seconds(tier.markers[i], rate) + "}";
    }
    j += "],\n     \"labels\": [";
    for (size_t i = 0; i < tier.labels.size(); ++i) {
      // The text is converted to UTF-8 before it is escaped. The second byte of a GBK character
      // can equal a backslash, so escaping the raw bytes would tear such characters apart.
      const labels::LabelRecord& l = tier.labels[i];
      j += std::string(i ? ",\n                " : "") + "{\"kind\": \"" + (l.IsPoint() ? "point" : "segment") +
           "\", \"start\": " + std::to_string(l.start) + ", \"end\": " + std::to_string(l.end) +
           ", \"start_s\": " + Seconds(l.start, rate) + ", \"end_s\": " + Seconds(l.end, rate) +
           ", \"text\": " + JsonString(IpaTextToUtf8(l.text)) + "}";
    }
    j += std::string("]}") + (t + 1 < labels::kTierCount ? "," : "") + "\n";
  }
  return j + "  ]\n";
}

int RunLabels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const StatsCommand& c = kLabels;
  const auto parsed = ParseStatsArgs(c, args, {"--rate"}, {}, err);
  if (!parsed) return kExitUsage;
  std::optional<int32_t> rate;
  if (parsed->Has("--rate")) {
    rate = ParsePositive(parsed->options.at("--rate"), kMaxRate);
    if (!rate) return UsageError(c, "--rate takes a sample rate in Hz", err);
  }
  std::string sound, lbl;
  std::optional<int64_t> sample_count;
  if (labels::IsWavFileName(parsed->file)) {
    sound = parsed->file;
    lbl = *labels::LabelFileFor(sound);
  } else if (EndsWithLbl(parsed->file)) {
    lbl = parsed->file;
    if (const auto wav = WavBeside(lbl)) sound = *wav;
  } else {
    return UsageError(c, "give a .wav or a .lbl file", err);
  }
  if (!sound.empty()) {
    const LoadedSound s = OpenSoundForBatch(sound, 0);
    if (!IsLoaded(s.result)) {
      return ReportRefusal(s, err, sound);
    }
    if (!rate) rate = s.sample_rate;
    sample_count = s.file_sample_count;
  }
  if (!rate) {
    return UsageError(c, "no WAV file beside " + lbl + " to take the rate from; give --rate", err);
  }
  labels::LabelSet set;
  const auto bytes = ReadRegularFileBytes(lbl);
  if (!bytes && lbl == parsed->file) {
    return Refuse(c, "无此标志文件", "cannot read " + lbl, err);
  }
  if (bytes) {
    const labels::LabelFileRead r = labels::ReadLabelFile(*bytes);
    if (!r.ok) return Refuse(c, "标志文件不完整", lbl + " is shorter than its two count blocks (16 bytes)", err);
    if (r.cut) {
      Refuse(c, "标志文件不完整", lbl + " is shorter than 2576 bytes; only its whole markers and labels are shown",
             err, 0);
    }
    if (r.counts_clamped) Refuse(c, "标志数超出20", "a count outside 0-20 was taken as 0 or 20", err, 0);
    if (r.longer) Refuse(c, "标志文件过长", "bytes beyond 2576 were not read", err, 0);
    set = r.set;
  } else {
    err << "voxtrel-cli labels: no label file " << lbl << "; the tiers are empty\n";
  }
  std::string j = "{\n  \"file\": " + JsonString(parsed->file) + ",\n  \"label_file\": " + JsonString(lbl) +
                  ",\n  \"sound_file\": " + (sound.empty() ? "null" : JsonString(sound)) +
                  ",\n  \"sample_rate\": " + std::to_string(*rate) + ",\n";
  if (sample_count) j += "  \"sample_count\": " + std::to_string(*sample_count) + ",\n";
  out << j << TiersJson(set, *rate) << "}\n";
  return kExitOk;
}

int RunIpa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const StatsCommand& c = kIpa;
  const auto parsed = ParseStatsArgs(c, args, {}, {}, err);
  if (!parsed) return kExitUsage;
  const auto bytes = ReadRegularFileBytes(parsed->file);
  if (!bytes) return Refuse(c, labels::kNoIpaFile, "cannot read " + parsed->file, err);
  const labels::IpaFile f = labels::ReadIpaFile(*bytes, SignalCapacity, PitchCurveSize);
  if (f.result == labels::IpaReadResult::kNotRiff) {
    return Refuse(c, "不是国际音标数据文件", "the file does not start with a RIFF header", err);
  }
  if (f.result == labels::IpaReadResult::kBadRate) {
    return Refuse(c, "采样率错误", "the header's sample rate is 0 or above 192000 Hz", err);
  }
  if (f.samples_cut) Refuse(c, "文件不完整", "the file ends inside its samples; it has no items", err, 0);
  if (f.samples_dropped) {
    Refuse(c, "文件过长", std::to_string(f.samples.size()) + " of " + std::to_string(f.file_sample_count) +
                              " samples fit the signal store", err, 0);
  }
  if (f.item_cut) Refuse(c, "文件不完整", "the file ends inside an item; the whole items are shown", err, 0);
  if (f.items_dropped) {
    Refuse(c, "音标数超出80", std::to_string(f.items_dropped) + " items beyond the 80 of the table were not read",
           err, 0);
  }
  if (f.trailer_refused) Refuse(c, "基频数据错误", "the pitch trailer does not fit; it was not read", err, 0);
  std::string j = "{\n  \"file\": " + JsonString(parsed->file) + ",\n  \"sample_rate\": " +
                  std::to_string(f.sample_rate) + ",\n  \"sample_count\": " + std::to_string(f.file_sample_count) +
                  ",\n  \"duration_s\": " + Seconds(f.file_sample_count, f.sample_rate) +
                  ",\n  \"pitch_loaded\": " + (f.pitch_loaded ? "true" : "false") +
                  ",\n  \"pitch_count\": " + std::to_string(f.pitch.size()) + ",\n  \"items\": [";
  for (size_t i = 0; i < f.items.size(); ++i) {
    const labels::IpaItem& item = f.items[i];
    j += std::string(i ? "," : "") + "\n    {\"text\": " + JsonString(IpaTextToUtf8(item.text)) +
         ", \"position\": " + std::to_string(item.position) + ", \"time_s\": " + Seconds(item.position, f.sample_rate) +
         "}";
  }
  out << j << (f.items.empty() ? "]\n}\n" : "\n  ]\n}\n");
  return kExitOk;
}

// Both registrars read kLabels or kIpa while the program starts. Objects at namespace scope in one
// source file are initialised in the order they are defined, so these must stay below the two
// commands.
const CliRegistrar kLabelsCommand({kLabels.name, kLabels.usage, kLabels.help, RunLabels});
const CliRegistrar kIpaCommand({kIpa.name, kIpa.usage, kIpa.help, RunIpa});

}  // namespace
}  // namespace voxtrel::cli
