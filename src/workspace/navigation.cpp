/*
 * Computes new view positions and returns them without changing the caller's state. The jumps go
 * through MoveView, which sets start and length together and requests the view analysis; commands
 * that carry the mark along set sel_start afterwards. The parsers read seconds from dialog text
 * and give 0 on failure.
 */
#include "workspace/navigation.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "sound/start_choice.h"

namespace voxtrel {

InputResult MoveView(const InputState& state, int32_t view_start) {
  InputResult r;
  r.next = state;
  r.next.view_start = std::clamp(view_start, 0, std::max(0, state.sample_count));
  // With 10,000 samples, a start of 9000 and a screen of 4000, the length is 1000. A start at
  // SampleCount gives an empty view.
  r.next.view_length = std::max(0, std::min(state.sample_count - r.next.view_start, ScreenSamples(state)));
  r.menu = ViewMovedRule();
  r.analyze_view = true;
  return r;
}

InputResult ForwardToMark(const InputState& state) {
  if (state.sel_start == 0 || state.view_start > state.sample_count - ScreenSamples(state)) {
    return Keep(state);
  }
  return MoveView(state, state.sel_start);
}

InputResult BackOneScreen(const InputState& state) {
  if (state.view_start == 0) return Keep(state);
  InputResult r = MoveView(state, std::max(0, state.view_start - ScreenSamples(state)));
  r.next.sel_start = r.next.view_start;
  return r;
}

int32_t ForwardPageStart(const InputState& state) {
  const int32_t screen = ScreenSamples(state);
  // With 10,000 samples, a screen of 4000 and a view at 5000, the sum 9000 is cut to 6000, so the
  // last page is full.
  const int64_t last = std::max<int64_t>(0, int64_t{state.sample_count} - screen);
  return static_cast<int32_t>(std::min<int64_t>(int64_t{state.view_start} + screen, last));
}

InputResult GoToSecond(const InputState& state, uint64_t seconds) {
  InputResult r = MoveView(state, ChooseStartSample(state.sample_count, state.sample_rate, seconds));
  r.next.sel_start = r.next.view_start;
  return r;
}

namespace {

// The number after leading blanks and where it ends; nothing when there is none.
std::optional<std::pair<uint64_t, size_t>> LeadingNumber(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + begin, text.data() + text.size(), value);
  // A minus sign, text without digits and a number beyond 64 bits all end here.
  if (error != std::errc()) return std::nullopt;
  return std::pair{value, static_cast<size_t>(end - text.data())};
}

}  // namespace

uint64_t ParseSecondsField(const std::string& text) {
  const auto number = LeadingNumber(text);
  if (!number) return 0;
  const size_t rest = text.find_first_not_of(" \t", number->second);
  // Only blanks may follow: "12 " gives 12, but "12 s" gives 0.
  return rest == std::string::npos ? number->first : 0;
}

uint64_t ParseLeadingSeconds(const std::string& text) {
  const auto number = LeadingNumber(text);
  return number ? number->first : 0;
}

}  // namespace voxtrel
