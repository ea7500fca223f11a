#pragma once
// The modes of the intonation window and the status line each one shows.

#include <cstdint>
#include <string>

namespace voxtrel {

namespace intonation_mode {
inline constexpr int16_t NotPainted = 0;
inline constexpr int16_t SetBoundaries = 1;
inline constexpr int16_t DeleteBoundaries = 2;
inline constexpr int16_t DetermineRanges = 3;  // from here on the segment boundaries are fixed
inline constexpr int16_t RangePlot = 4;
inline constexpr int16_t JustSaved = 5;  // shown once, then DetermineRanges
}  // namespace intonation_mode

// RangeDetermined of the window.
namespace range_state {
inline constexpr int16_t None = 0;
inline constexpr int16_t Determined = 1;
inline constexpr int16_t Loaded = 2;
}  // namespace range_state

// The red status text of a mode (mode 5 names the data file); empty for mode 0.
std::string IntonationStatusText(int16_t mode, const std::string& data_file_name);

}  // namespace voxtrel
