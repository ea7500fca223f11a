#pragma once
// An input state for a loaded signal on a 1280 × 1024 screen (ClientWidth 1260, ClientHeight 800).

#include <algorithm>

#include "workspace/input_state.h"
#include "workspace/scroll_bar.h"

namespace voxtrel {

inline InputState LoadedInput(int32_t sample_count, int32_t sample_rate = 11025, int client_width = 1260) {
  InputState s;
  s.sample_count = sample_count;
  s.sample_rate = sample_rate;
  s.client_width = client_width;
  s.view_length = std::min(sample_count, ScreenSamples(s));
  s.detail_step = std::max(1, sample_rate / 100 / 10);
  s.mode = 1;
  s.thumb = ThumbFor(client_width, sample_rate, sample_count, 0);
  return s;
}

}  // namespace voxtrel
