/*
 * Supplies the text lines of the number prompts, chosen by selector. Fixed lines are returned as
 * they are, and lines with a span or training width go through one formatting helper. An unknown
 * selector gives an empty list, which callers can test for.
 */
#include "intonation/intonation_prompts.h"

#include <cstdio>

namespace voxtrel {
namespace {

// The format must hold exactly one floating-point conversion, since one value is passed; text
// beyond 255 bytes is cut.
std::string Formatted(const char* format, double value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::vector<std::string> IntegerPromptLines(int prompt) {
  switch (prompt) {
    case kVoicelessLeadPrompt:
      return {"首音节起点前于其浊音段起点，差别即清音段", "输入估计的清音段长度，范围：0--200 (ms)："};
    case kRecordChoicePrompt:
      return {"输入要画图的段号（1--段数）：", "如果已显示了几段的平均值，输入 6 可以画图"};
    default:
      return {};
  }
}

std::vector<std::string> RangeChoiceLines(int selector, double span_st, const TrainingRange& t) {
  // Used as a printf format by both margin prompts, so a literal percent sign added here would
  // have to be doubled.
  constexpr const char* kUnitLine = "单位：用现有调域（%5.2f）的百分比（0--50）";
  switch (selector) {
    case kOrderChoice:
      return {"1：先定段调域高值，再定段调域低值", "2：先定段调域低值，再定段调域高值",
              "一般选 1，但如果段中没有高音（例如只有3声），则宜选2", "请选择（1 或 2）"};
    case kHighSourceChoice:
      return {"1：由段中最高基频来确定段调域高值", "2：由训练调域值来确定段调域高值",
              "一般选 1，但如段中没有高音（如只有3声）则宜选2", "请选择（1 或 2）"};
    case kLowSourceChoice:
      return {"1：由段中最低基频来确定段调域低值", "2：由训练调域值来确定段调域低值",
              "如段中有低音（3、4声）宜选 1，否则宜选2", "请选择（1 或 2）"};
    case kHighMarginChoice:
      return {"段调域高值>=段中最高基频。", "请输入段调域高值高出段中最高基频的值：", Formatted(kUnitLine, span_st)};
    case kLowMarginChoice:
      return {"段调域低值>=段中最低基频。", "请输入段调域低值低出段中最低基频的值：", Formatted(kUnitLine, span_st)};
    case kTrainingWidthChoice:
      return {Formatted("1. 用训练调域的高值（%5.2f）", t.largest), Formatted("2. 用训练调域的均值（%5.2f）", t.mean),
              Formatted("3. 用训练调域的低值（%5.2f）", t.smallest), "请选择（1-3）"};
    default:
      return {};
  }
}

}  // namespace voxtrel
