/*
 * Turns mouse events into InputResult values: a handler reads the state it is given, puts the new
 * state in next, and sets flags for the redraws, menu changes and hand-offs that the caller
 * carries out. Marks are set in samples, then copied into the range, from which the menu rule is
 * computed. A thumb drag spans several events: the press saves the mode, moves shift the thumb and
 * the drag origin, and the release restores the mode and turns the thumb position into a view
 * start. The caller must therefore pass the returned next state to the following event.
 */
#include "workspace/mouse_input.h"

#include <algorithm>

#include "dsp/band_curves.h"
#include "workspace/navigation.h"
#include "workspace/workspace.h"

namespace voxtrel {
namespace {

// Marks set in the top band stay this far before the end of the signal, so that the detail band and
// the frame analyses that start there have samples to read.
constexpr int32_t kWaveformMarkTail = 60;
constexpr int32_t kAnalysisMarkTail = 600;
constexpr int kVowelChoiceTop = 11, kVowelChoiceBottom = 174;
constexpr int kPitchCorrectionTop = 192, kPitchCorrectionBottom = 439;
constexpr int kPalatogramEndRightMargin = 220;

// Modes 11 to 17 are tested as numbers, so a mode added with a number in that span would page and
// drag like the spectral ones.
bool IsSpectralMode(int16_t m) { return (m >= 11 && m <= 17) || m == mode::FilterSpectrogram; }
bool IsWaveformPagingMode(int16_t m) {
  return m == mode::Waveform || m == mode::ToneStatistics || m == mode::ConsonantParameters;
}
bool IsPitchCorrectionMode(int16_t m) {
  return m == mode::PitchCorrectionSpectrum || m == mode::PitchCorrectionCepstrum;
}

// SelStart for a top-band click, kept within 0 … SampleCount − tail (0 on a signal shorter than the tail).
int32_t ClampedSelStart(const InputState& s, int x, int32_t tail) {
  // With 1000 samples and a tail of 600 the last start is 400. With 500 samples the difference is
  // −100 and max raises it to 0, because std::clamp needs an upper bound that is not below the
  // lower one.
  const int32_t last = std::max(0, s.sample_count - tail);
  return std::clamp(TopBandSample(s, x), 0, last);
}

// Unlike a start mark, the result may equal SampleCount, one past the last sample.
int32_t ClampedToSignal(const InputState& s, int32_t sample) {
  return std::clamp(sample, 0, std::max(0, s.sample_count));
}

InputResult Unchanged(const InputState& s) { return Keep(s); }

// Call this after the new mark is in next. The marks are copied as they stand, so sel_end may lie
// before sel_start and the rule may get a negative length. The changes are appended, which keeps
// those already in the list.
void SetRangeFromTopBand(InputResult& r) {
  r.next.range_start = r.next.sel_start;
  r.next.range_end = r.next.sel_end;
  const MenuChanges rule = TopBandMarkRule(r.next.sel_end - r.next.sel_start, r.next.sample_rate);
  r.menu.insert(r.menu.end(), rule.begin(), rule.end());
}

// The detail-band counterpart, with the same need for the mark to be in next first. The marks may
// also be in reverse order here.
void SetRangeFromDetailBand(InputResult& r) {
  r.next.range_start = r.next.left_mark;
  r.next.range_end = r.next.right_mark;
  const MenuChanges rule = DetailMarkRule(r.next.left_mark, r.next.right_mark, r.next.range_start,
                                          r.next.range_end, r.next.sample_rate);
  r.menu.insert(r.menu.end(), rule.begin(), rule.end());
  r.range_readout = true;
}

InputResult HandOff(const InputState& s, Handoff what, int32_t sample = 0) {
  InputResult r = Keep(s);
  r.handoff = what;
  r.handoff_sample = sample;
  return r;
}

InputResult TopBandLeftDown(const InputState& s, int x) {
  const int16_t m = s.mode;
  if (m == mode::StartScreen) return Unchanged(s);
  if (m == mode::Waveform || m == mode::ConsonantParameters) {
    if (x > s.client_width - 2) return Unchanged(s);
    InputResult r = Keep(s);
    r.next.sel_start = ClampedSelStart(s, x, kWaveformMarkTail);
    r.next.mode = mode::Waveform;
    SetRangeFromTopBand(r);
    r.repaint = true;
    r.snapshot = true;
    return r;
  }
  if (m == mode::WavePalatogramSpectrogram || m == mode::WavePalatogram) {
    // This returns before any mark is changed, and the sample is handed over without the clamping
    // that marks get.
    return HandOff(s, Handoff::kPalatogramFrame, TopBandSample(s, x));
  }
  InputResult r = Keep(s);
  r.next.sel_start = ClampedSelStart(s, x, kAnalysisMarkTail);
  SetRangeFromTopBand(r);
  // The old column comes from s and the new one from next, so the line can be removed from one
  // place and drawn at the other.
  r.sel_start_line = LineMove{TopBandColumnX(s, s.sel_start), TopBandColumnX(s, r.next.sel_start)};
  r.snapshot = true;
  return r;
}

InputResult ScrollStripLeftDown(const InputState& s, int x) {
  const bool waveform = IsWaveformPagingMode(s.mode);
  const bool spectral = IsSpectralMode(s.mode);
  if (!waveform && !spectral) return Unchanged(s);
  switch (HitScrollStrip(s.thumb, s.client_width, x)) {
    case StripPart::kBeforeThumb: {
      if (waveform) return BackOneScreen(s);
      InputResult r = Keep(s);
      // The spectral modes set the view fields directly. MoveView would also gray the range items
      // and request the view analysis.
      r.next.view_start = std::max(0, s.view_start - ScreenSamples(s));
      r.next.view_length = std::max(0, std::min(s.sample_count - r.next.view_start, ScreenSamples(s)));
      r.next.sel_start = r.next.view_start;
      r.redraw_top_band = true;
      r.snapshot = true;
      return r;
    }
    case StripPart::kThumb: {
      InputResult r = Keep(s);
      // During the drag the mode is ThumbDrag, so the mode that tells waveform from spectral
      // paging survives only in saved_mode, which OnLeftUp reads.
      r.next.saved_mode = s.mode;
      r.next.mode = mode::ThumbDrag;
      r.next.drag_origin_x = x;
      return r;
    }
    case StripPart::kAfterThumb: {
      const int32_t start = ForwardPageStart(s);
      if (waveform) {
        InputResult r = MoveView(s, start);
        // MoveView leaves sel_start alone, so the mark is brought to the new screen here.
        r.next.sel_start = r.next.view_start;
        return r;
      }
      InputResult r = Keep(s);
      r.next.view_start = start;
      r.next.view_length = std::max(0, std::min(s.sample_count - start, ScreenSamples(s)));
      r.next.sel_start = start;
      r.redraw_top_band = true;
      r.snapshot = true;
      return r;
    }
    case StripPart::kOutside:
    case StripPart::kEndButton:
      break;
  }
  return Unchanged(s);
}

InputResult DetailBandMark(const InputState& s, int x, bool left) {
  InputResult r = Keep(s);
  // The mark may land on either side of the other one; it is not pushed back, and the rule sees
  // the pair as it is.
  const int32_t mark = ClampedToSignal(s, DetailBandSample(s, x));
  (left ? r.next.left_mark : r.next.right_mark) = mark;
  r.next.mode = mode::Waveform;
  SetRangeFromDetailBand(r);
  if (left) {
    r.redraw_bands = true;
  } else {
    r.repaint = true;
  }
  return r;
}

}  // namespace

InputResult OnLeftDown(const InputState& s, int x, int y, bool shift) {
  const int16_t m = s.mode;
  // The modes that take a click anywhere come before the region tests; otherwise a corner or text
  // point inside a band would set a mark.
  if (m == mode::ChooseArea) {
    InputResult r = Keep(s);
    r.next.area.x1 = x;
    r.next.area.y1 = y;
    r.next.area.first_pressed = true;
    return r;
  }
  if (m == mode::InsertText) return HandOff(s, Handoff::kTextInsertion);
  if (m == mode::Recording || m == mode::ThumbDrag) return Unchanged(s);
  if (m != mode::VowelChart && InTopBand(s, x, y)) return TopBandLeftDown(s, x);
  if (InScrollStrip(s, x, y) && (IsWaveformPagingMode(m) || IsSpectralMode(m))) return ScrollStripLeftDown(s, x);
  if (m == mode::VowelChart && y >= kVowelChoiceTop && y <= kVowelChoiceBottom) {
    return HandOff(s, Handoff::kVowelSegment);
  }
  if (IsPitchCorrectionMode(m) && y >= kPitchCorrectionTop && y <= kPitchCorrectionBottom) {
    return HandOff(s, Handoff::kPitchCorrectionStroke);
  }
  if (m == mode::ToneStatistics && InMiddleBand(s, x, y)) return HandOff(s, Handoff::kStatisticsMaterial);
  if (m == mode::Waveform && InDetailBand(s, x, y)) {
    // The position may equal SampleCount, the end of the signal. Without a valid clip, a Shift
    // click falls through and sets the left mark.
    if (shift && s.clip_valid) return HandOff(s, Handoff::kPaste, ClampedToSignal(s, DetailBandSample(s, x)));
    return DetailBandMark(s, x, true);
  }
  return Unchanged(s);
}

InputResult OnRightDown(const InputState& s, int x, int y) {
  const int16_t m = s.mode;
  // Nothing is marked on the start screen, and a recording in progress is not disturbed.
  if (m == mode::StartScreen || m == mode::Recording) return Unchanged(s);
  // The cases below add to one result instead of returning at the first match, so a single click
  // can both set the end mark and cause a hand-off.
  InputResult r = Keep(s);
  if (InTopBand(s, x, y)) {
    r.next.sel_end = ClampedToSignal(s, TopBandSample(s, x));
    r.sel_end_line = LineMove{TopBandColumnX(s, s.sel_end), TopBandColumnX(s, r.next.sel_end)};
    SetRangeFromTopBand(r);
    if (m == mode::Waveform) r.repaint = true;
  }
  if (m == mode::WavePalatogramSpectrogram && InTopBand(s, x, y) && x < s.client_width - kPalatogramEndRightMargin) {
    r.handoff = Handoff::kPalatogramEnd;
  }
  if (IsPitchCorrectionMode(m) && y >= kPitchCorrectionTop && y <= kPitchCorrectionBottom) {
    r.handoff = Handoff::kPitchCorrectionEnd;
  }
  if (m == mode::Waveform && InDetailBand(s, x, y)) {
    // Starting from r.next keeps what the cases above changed. The new result has its own menu
    // list and line move, so the earlier ones are merged in, with the earlier menu changes in
    // front so that the detail rule has the last word.
    InputResult d = DetailBandMark(r.next, x, false);
    d.menu.insert(d.menu.begin(), r.menu.begin(), r.menu.end());
    d.sel_end_line = r.sel_end_line;
    return d;
  }
  return r;
}

InputResult OnLeftUp(const InputState& s, int x, int y) {
  // A release without a first corner falls through and changes nothing, so it cannot complete an
  // area.
  if (s.mode == mode::ChooseArea && s.area.first_pressed) {
    InputResult r = Keep(s);
    r.next.area.x2 = x;
    r.next.area.y2 = y;
    r.next.area.first_pressed = false;
    r.next.mode = mode::AreaChosen;
    r.menu = AreaChosenRule();
    r.cursor = CursorShape::kArrow;
    return r;
  }
  if (s.mode != mode::ThumbDrag) return Unchanged(s);
  // A release away from the thumb still ends the drag; the thumb stays where it was last followed.
  InputState at = s;
  if (OnThumb(s.thumb, x)) at.thumb.x = FollowThumb(s.thumb, s.client_width, s.drag_origin_x, x);
  // The restored mode must be in the copy before MoveView or Keep is called, since the result's
  // next state is built from it. Passing s would leave the window in ThumbDrag.
  at.mode = s.saved_mode;
  const int32_t start = ViewStartForThumb(at.thumb.x, s.sample_count, s.client_width);
  InputResult r;
  if (IsWaveformPagingMode(at.mode)) {
    r = MoveView(at, start);
  } else {
    r = Keep(at);
    r.next.view_start = start;
    r.next.view_length = std::max(0, std::min(s.sample_count - start, ScreenSamples(s)));
    r.redraw_top_band = true;
  }
  r.next.sel_start = r.next.view_start;
  r.snapshot = true;
  (void)y;
  return r;
}

InputResult OnDoubleClick(const InputState& s, int x, int y, bool shift) {
  if (s.mode == mode::Waveform && y >= kTopBandTop + 1 && y <= kTopBandBaseline && x >= LeftMargin + 1 &&
      x < s.client_width) {
    return MoveView(s, s.sel_start);
  }
  return OnLeftDown(s, x, y, shift);
}

InputResult OnMouseMove(const InputState& s, int x, int y) {
  const int16_t m = s.mode;
  if (m == mode::Waveform) {
    // A column stands for a hundredth of a second: 32,000 samples at 16,000 Hz give 200 columns.
    // The 64-bit product matters above 21,474,836 samples, where a 32-bit one would overflow. A
    // rate of 0 gives no columns instead of a division by zero.
    const int64_t columns = s.sample_rate > 0 ? int64_t{s.view_length} * 100 / s.sample_rate : 0;
    if (y >= kMiddleBandTop + 1 && y <= s.middle_height + 129 && x > LeftMargin && x < LeftMargin + columns) {
      InputResult r = Keep(s);
      r.pitch_readout_sample = TopBandSample(s, x);
      r.cursor_x = x;
      return r;
    }
    return Unchanged(s);
  }
  if (m == mode::ThumbDrag) {
    // This restores the saved mode at once, so the real button release that follows finds no drag
    // and changes nothing.
    if (y < kScrollHitTop || y > kScrollHitBottom) return OnLeftUp(s, x, y);
    InputResult r = Keep(s);
    r.next.thumb.x = FollowThumb(s.thumb, s.client_width, s.drag_origin_x, x);
    // Thumb and origin advance together, so an event adds only the travel since the one before. An
    // origin left at the press point would count earlier travel again.
    r.next.drag_origin_x = x;
    r.redraw_thumb = true;
    return r;
  }
  // The outline is only requested while the first corner is held; the second corner is not stored
  // until the release.
  if (m == mode::ChooseArea && s.area.first_pressed) {
    InputResult r = Keep(s);
    r.area_outline = true;
    return r;
  }
  if (m == mode::WavePalatogramSpectrogram) return HandOff(s, Handoff::kPalatogramFollow, TopBandSample(s, x));
  return Unchanged(s);
}

}  // namespace voxtrel
