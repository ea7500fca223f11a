#pragma once
// The readout written after a mark in the detail band: the length of the range in milliseconds when it is
// longer than 10 samples, "该段长度=%.1fms" at (ClientWidth − 152, ClientHeight − 36), and for a range shorter
// than 4 seconds the amplitude integral Σ|x| / SampleRate, "幅度积=%.1lf(S)" at (ClientWidth − 152,
// ClientHeight − 18). A range that starts at an unset mark (negative) is no range and shows nothing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace voxtrel {

struct ReadoutLine {
  int x = 0, y = 0;
  std::string text;  // UTF-8
};

std::vector<ReadoutLine> RangeReadout(std::span<const int16_t> signal, int32_t range_start, int32_t range_end,
                                      int32_t sample_rate, int client_width, int client_height);

}  // namespace voxtrel
