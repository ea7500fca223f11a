#pragma once
// Shared by the batch commands that analyse frames of a sound file (spectrum, formants): the options they
// take and the view the main window would show around a frame, whose AmplitudePeak scales the analyses.
//
// Views are the screens the user pages through from the start of the file: (ClientWidth − 20) columns of
// 10 ms on a full-width screen, the last one moved back to end with the signal. AmplitudePeak is that of the
// view's top band (the largest per-column mean amplitude, DC removed).

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace voxtrel::cli {

// Appends v with `decimals` digits after the point, as printf's %.Nf writes it (the tracks are long and
// printf is slow).
void AppendFixed(std::string& text, double v, int decimals);

// A decimal number of seconds, finite and not negative.
std::optional<double> ParseDecimalSeconds(const std::string& text);

struct View {
  int32_t start = 0;
  int32_t length = 0;
};
View ViewContaining(int64_t sample, int32_t sample_count, int32_t sample_rate);
int AmplitudePeakOf(std::span<const int16_t> signal, View view, int32_t sample_rate);

// FILE and options of the form --name VALUE (names in `valued`) or --name (names in `flags`), each at most
// once. Empty, with a message in `error`, for anything else.
struct FrameArgs {
  std::string file;
  std::map<std::string, std::string> options;  // a flag maps to ""
  bool Has(const std::string& name) const { return options.count(name) != 0; }
};
std::optional<FrameArgs> ParseFrameArgs(const std::vector<std::string>& args,
                                        const std::vector<std::string>& valued,
                                        const std::vector<std::string>& flags, std::string& error);

}  // namespace voxtrel::cli
