/*
 * Paints tone-statistics output on top of a main window that is already drawn, so nothing here
 * clears the whole client area. The three entry points do not depend on each other, and each
 * selects the pen or font it needs before drawing. Vertical positions follow the caller's
 * OverlayLayout, except for the prompt, which has a fixed place.
 */
#include "views/statistics_overlay.h"

#include <cstdio>

#include "dsp/band_curves.h"
#include "views/main_bands.h"
#include "workspace/workspace.h"

namespace voxtrel {

namespace {
constexpr int kLeftMargin = 20;
constexpr int kBandTextHeight = 16;
constexpr int kPromptX = 100, kPromptY = 138;  // over the pitch panel's hint line
constexpr int kPitchHintX = 150;               // where the bands write kPitchHint
}  // namespace

void DrawPickedItem(Canvas& c, const stats::PickedItem& item, const OverlayLayout& l) {
  c.SelectPen(PenStyle::kSolid, 1, kPickedItemPurple);
  for (const stats::PickedSyllable& s : item.syllables) {
    // Without this skip, the closing line of a syllable with no periods would run to x0 − 1.
    if (s.periods.empty()) continue;
    const int x0 = kLeftMargin + s.first_column;
    c.MoveTo(x0, l.detail_top);
    for (size_t i = 0; i < s.periods.size(); ++i) {
      c.LineTo(x0 + static_cast<int>(i), PitchToY(s.periods[i], l.sample_rate, l.middle_height, l.detail_top));
    }
    // Period i sits at x0 + i, so with first_column 5 and three periods the trace covers x = 25 to
    // 27 and drops at 27.
    c.LineTo(x0 + static_cast<int>(s.periods.size()) - 1, l.detail_top);
  }
}

void DrawPickingPrompt(Canvas& c, int unit) {
  char text[160];
  std::snprintf(text, sizeof text, "在本窗口中用鼠标单击欲选语料的首音节处（单位: %d音节）", unit);
  c.SelectFont(kBandTextHeight, 0, "宋体");
  c.SetBkMode(BkMode::kOpaque);
  c.SetBkColor(kWhite);
  c.SetTextColor(kBlack);
  // The prompt takes the place of the pitch panel's hint, which is longer: none of the hint may show after it.
  const int hint_right = kPitchHintX + c.TextWidth(kPitchHint);
  const int prompt_right = kPromptX + c.TextWidth(text);
  // The opaque background covers the hint beneath the prompt's own text, so only the tail to its
  // right needs filling. Both widths are measured after SelectFont because they depend on the
  // font.
  if (hint_right > prompt_right) c.FillRect(prompt_right, kPromptY, hint_right, kPromptY + kBandTextHeight, kWhite);
  c.TextOut(kPromptX, kPromptY, text);
}

void DrawStatisticsNotes(Canvas& c, int analysis_mode, const OverlayLayout& l) {
  const int b = l.detail_top;
  if (analysis_mode != mode::StatisticsDisplay && analysis_mode != mode::PitchStatisticsEntered &&
      analysis_mode != mode::ToneStatistics) {
    return;
  }
  c.FillRect(19, b + 20, l.client_width + 1, l.client_height, kWhite);
  c.SelectFont(kBandTextHeight, 0, "宋体");
  c.SetBkMode(BkMode::kTransparent);
  c.SetTextColor(kBlack);
  if (analysis_mode == mode::StatisticsDisplay) {
    c.TextOut(20, b + 50, "使用五度坐标注意：");
    c.TextOut(30, b + 70, "1：五度坐标是相对坐标，以最低音高为零，最高音高为5，这两个值因人而异，只能来自语料。");
    c.TextOut(30, b + 90, "2：所以如果一个音高统计文件的语料中缺最低或最高的音高值，五度值将不正确。");
    c.TextOut(30, b + 110,
              "3：如一个音高统计文件的语料中最高音高/最低音高<1.5，肯定语料不全，软件将拒绝显示声调格局图及五度值。");
    c.TextOut(30, b + 130, "4：而且结果的五度值会随所涉及语料变化，如画格局图和分组图时其值就可能有差别，不是一成不变的值。");
    c.TextOut(30, b + 150, "  使用半音调坐标将不会有这些问题。");
  } else if (analysis_mode == mode::PitchStatisticsEntered) {
    c.TextOut(30, b + 50, "注意：现在应该进入菜单中的“选择统计语料“");
  } else {
    c.TextOut(30, b + 50, "选择语料时，一个音高统计文件中宜选同一个发音人的语料，不同人的音高平均其意义不明确。");
  }
}

}  // namespace voxtrel
