/*
 * Parses the arguments and times of the batch commands, formats numbers, and finds the screen
 * around a sample and its amplitude peak. The functions share no state: parsing failures come back
 * as an empty optional, and the view from ViewContaining is passed on to AmplitudePeakOf with the
 * same sample rate.
 */
#include "cli/cli_frames.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "dsp/band_curves.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {

void AppendFixed(std::string& text, double v, int decimals) {
  char buffer[64];
  // A number that needs more than 64 characters is left out rather than cut short.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  if (ec == std::errc()) text.append(buffer, end);
}

std::optional<double> ParseDecimalSeconds(const std::string& text) {
  // Tested first because strtod would also take leading spaces, signs, exponents, "inf" and "nan".
  // "1.2.3" passes here, but strtod stops after 1.2 and the end check refuses it.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

std::optional<FrameArgs> ParseFrameArgs(const std::vector<std::string>& args,
                                        const std::vector<std::string>& valued,
                                        const std::vector<std::string>& flags, std::string& error) {
  auto is = [](const std::vector<std::string>& names, const std::string& a) {
    return std::find(names.begin(), names.end(), a) != names.end();
  };
  FrameArgs parsed;
  bool have_file = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      if (have_file) {
        error = "more than one file: '" + a + "'";
        return std::nullopt;
      }
      parsed.file = a;
      have_file = true;
      continue;
    }
    if (parsed.Has(a)) {
      error = a + " given twice";
      return std::nullopt;
    }
    if (is(flags, a)) {
      parsed.options[a] = "";
    } else if (is(valued, a)) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, so a value may itself begin with "--".
      parsed.options[a] = args[++i];
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  if (!have_file) {
    error = "no file given";
    return std::nullopt;
  }
  return parsed;
}

View ViewContaining(int64_t sample, int32_t sample_count, int32_t sample_rate) {
  const int64_t screen =
      std::max<int64_t>(1, int64_t{MaxClientWidth - LeftMargin} * sample_rate / DefaultTimeScale);
  // The division rounds down to a whole screen. With a screen of 100 and 250 samples, sample 230
  // gives 200, which the next line moves back to 150 so that the view is full. A signal of 60
  // samples starts at 0 with length 60.
  int64_t start = std::clamp<int64_t>(sample, 0, std::max(0, sample_count - 1)) / screen * screen;
  start = std::max<int64_t>(0, std::min<int64_t>(start, sample_count - screen));
  View v;
  v.start = static_cast<int32_t>(start);
  v.length = static_cast<int32_t>(std::min<int64_t>(screen, sample_count - start));
  return v;
}

int AmplitudePeakOf(std::span<const int16_t> signal, View view, int32_t sample_rate) {
  return ComputeBandCurves(signal, view.start, view.length, sample_rate, DefaultTimeScale).amplitude_peak;
}

}  // namespace voxtrel::cli
