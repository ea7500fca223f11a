/*
 * Turns keys and characters into results for the main window without touching the workspace: a
 * reaction copies the incoming state, changes the copy and sets flags for what to redraw. A key
 * with no meaning in the current mode gives the state back unchanged. The arrows move SelStart and
 * pass to BackOneScreen or MoveView when the view itself has to move. Work that belongs to other
 * parts is only named as a hand-off.
 */
#include "workspace/key_input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "dsp/band_curves.h"
#include "workspace/navigation.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

constexpr int32_t kDetailEndTail = 60;  // SelStart stays this far before the end of the view

bool NavigationMode(int16_t m) {
  return m == mode::RecordingEnded || m == mode::StartScreen || m == mode::Waveform;
}

// Nothing is drawn while nothing is loaded (the start screen stays).
InputResult Redrawn(const InputState& next) {
  InputResult r = Keep(next);
  r.redraw_bands = next.sample_count > 0;
  return r;
}

// A detail step below 1 counts as 1, so an arrow still moves; 1000 columns at step 4 give 4000
// samples.
int32_t DetailBandSamples(const InputState& s) { return (s.client_width - LeftMargin) * std::max(1, s.detail_step); }

InputResult LeftArrow(const InputState& s) {
  InputState next = s;
  next.sel_start = s.sel_start - DetailBandSamples(s);
  if (next.sel_start < s.view_start) {
    next.sel_start = s.view_start;
    // BackOneScreen gets the state with SelStart already clamped; at ViewStart 0 there is no
    // earlier screen, so the bands are just redrawn.
    if (s.view_start > 0) return BackOneScreen(next);
  }
  return Redrawn(next);
}

InputResult RightArrow(const InputState& s) {
  InputState next = s;
  // The outer max keeps a view shorter than the tail from putting the limit before ViewStart.
  const int64_t end_limit = std::max<int64_t>(s.view_start, int64_t{s.view_start} + s.view_length - kDetailEndTail);
  next.sel_start = static_cast<int32_t>(std::min<int64_t>(int64_t{s.sel_start} + DetailBandSamples(s), end_limit));
  const double w = s.time_scale > 0 ? static_cast<double>(s.client_width - LeftMargin) / s.time_scale : 0.0;
  const int64_t last_in_view = int64_t{s.view_start} + static_cast<int64_t>(s.sample_rate * w) - s.sample_rate / 10;
  if (next.sel_start <= last_in_view) return Redrawn(next);
  // w is cut to whole seconds here but not above: at 10000 Hz, w = 2.5 and ViewStart 0, a SelStart
  // past 25000 − 1000 = 24000 goes to 2 · 10000 = 20000.
  const int64_t page = int64_t{s.view_start} + static_cast<int64_t>(w) * s.sample_rate;
  next.sel_start = static_cast<int32_t>(std::min<int64_t>(page, s.sample_count));
  if (page < int64_t{s.sample_count} - s.sample_rate / 10) return MoveView(next, next.sel_start);
  // Within 0.1 s of the end the view stays; the detail band shows the new SelStart.
  return Redrawn(next);
}

InputResult HandOff(const InputState& s, Handoff what) {
  InputResult r = Keep(s);
  r.handoff = what;
  return r;
}

}  // namespace

InputResult OnKey(const InputState& s, InputKey key) {
  const int16_t m = s.mode;
  switch (key) {
    case InputKey::kLeft:
      return NavigationMode(m) ? LeftArrow(s) : Keep(s);
    case InputKey::kRight:
      return NavigationMode(m) ? RightArrow(s) : Keep(s);
    case InputKey::kUp:
    case InputKey::kDown: {
      if (m == mode::PitchCorrectionSpectrum) {
        InputResult r = HandOff(s, Handoff::kPitchCorrectionScale);
        r.handoff_up = key == InputKey::kUp;
        return r;
      }
      if (m == mode::WavePalatogram) return HandOff(s, Handoff::kPalatogramStep);
      if (m != mode::Waveform) return Keep(s);
      InputState next = s;
      const int g0 = std::max(1, s.detail_divisor);
      // Integer halving takes 3 to 1 and leaves 1 alone, so the divisor does not reach 0.
      next.detail_divisor = key == InputKey::kUp ? (g0 > 1 ? g0 / 2 : g0) : std::min(g0 * 2, kMaxDetailDivisor);
      return Redrawn(next);
    }
    case InputKey::kF1: {
      InputResult r = Keep(s);
      r.help = true;
      return r;
    }
    case InputKey::kOther:
      break;
  }
  return Keep(s);
}

InputResult OnCharacter(const InputState& s, char c) {
  const int16_t m = s.mode;
  // toupper needs an unsigned char value or EOF, so a negative char is cast first.
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'X': {
      if (!NavigationMode(m)) break;
      InputState next = s;
      next.detail_step = std::max(1, s.detail_step / 2);
      return Redrawn(next);
    }
    case 'S': {
      if (!NavigationMode(m)) break;
      InputState next = s;
      const int widest = std::max(1, SamplesPerColumn(s.sample_rate, s.time_scale));
      // With widest at 50, a step of 20 goes to 40 and then to 50.
      next.detail_step = std::min(std::max(1, s.detail_step) * 2, widest);
      return Redrawn(next);
    }
    case 'T': {
      if (m == mode::Recording) return HandOff(s, Handoff::kStopRecording);
      if (m == mode::PlayAll) return HandOff(s, Handoff::kStopPlayback);
      InputResult r = Keep(s);
      // An empty range or a rate of 0 leaves the message empty and avoids the division; 12500
      // samples at 10000 Hz read L=1.25秒.
      if (s.sel_end > s.sel_start && s.sample_rate > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "L=%.2f秒", static_cast<double>(s.sel_end - s.sel_start) / s.sample_rate);
        r.message = text;
      }
      return r;
    }
    case 'D': {
      if (m != mode::Waveform) break;
      InputResult r = Keep(s);
      r.next.pitch_axis_semitones = !s.pitch_axis_semitones;
      r.redraw_pitch_axis = true;
      r.snapshot = true;
      return r;
    }
    case 'M': {
      // The marks overlay, then whatever L does in this mode.
      InputResult r = HandOff(s, Handoff::kMarksOverlay);
      if (m == mode::VowelChart) r.handoff = Handoff::kVowelLabels;
      return r;
    }
    case 'L':
      if (m == mode::VowelChart) return HandOff(s, Handoff::kVowelLabels);
      break;
    case 'Z':
      if (m == mode::PitchCorrectionSpectrum || m == mode::PitchCorrectionCepstrum) {
        return HandOff(s, Handoff::kPitchCorrectionUndo);
      }
      break;
    default:
      break;
  }
  return Keep(s);
}

}  // namespace voxtrel
