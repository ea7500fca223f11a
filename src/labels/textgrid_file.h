#pragma once
// The four label tiers as a Praat TextGrid, and a TextGrid made in Praat read into the four tiers.
//
// Writing (Praat's long text form, UTF-8, times in seconds = sample / SampleRate, the grid from 0 to
// SampleCount / SampleRate):
//   - every one of the four tiers gives an interval tier named "层1" … "层4", also when it is empty, so
//     that the tiers keep their places on the way back. Its boundaries are the tier's markers (and the
//     edges of its segment labels); a segment label gives its interval the label's text, every other
//     interval is empty, and the intervals cover the whole grid without a gap, as Praat requires;
//   - a tier with point labels also gives a point tier right after its interval tier, named after it
//     with "-点" ("层2-点"), one point per point label.
//   Texts are the label bytes (GBK with the IPA codes of text/ipa_codes.h) in Unicode, the IPA codes as
//   their IPA characters. Two labels of one segment (or two point labels of one marker) share its
//   interval (or its point): their texts are joined with a space. A marker at 0 or at the end of the
//   sound bounds no interval and is kept only when a point label sits on it; a marker inside a segment
//   label is not a boundary (the label stays whole). Both are listed in `notes`. Refused: no sound, a
//   marker or label outside [0, SampleCount], and segment labels that overlap without being the same
//   segment (one interval tier cannot hold both).
//
// Reading (long and short text form; UTF-8, UTF-16 with its byte-order mark as Praat writes when a text
// is not ASCII, or Latin-1 for a file that is not valid UTF-8, as Praat reads it):
//   - the Praat tiers fill our tiers in their order: interval tiers and point tiers alike take the next
//     of the four tiers; a point tier named after the interval tier just before it with "-点" ("层2-点"
//     after "层2", as written above) joins that interval tier's tier instead;
//   - an interval tier's interval edges are markers (except at 0 and at the end of the sound, where every
//     segment begins and ends anyway); an interval with a text is a segment label over it. A point tier's
//     points are markers with a point label each (an empty text too);
//   - times are rounded to the nearest sample; labels come in time order.
//   Whatever does not fit is refused with its message, never cut: more than 4 tiers, more than 20 markers
//   or 20 labels in a tier, a text longer than 12 bytes in GBK, a character that is neither GBK nor one
//   of the IPA codes (or a control character), a time outside the sound, an interval with a text shorter
//   than one sample, and a file that is not a TextGrid in text form or is broken.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "labels/label_set.h"

namespace voxtrel::labels {

inline constexpr char kTextGridTierName[] = "层";       // "层" + tier number 1–4
inline constexpr char kTextGridPointSuffix[] = "-点";   // the point tier: its interval tier's name + this

// Refusals of writing a TextGrid.
inline constexpr char kTextGridNoSound[] = "没有声音，不能写TextGrid！";
inline constexpr char kTextGridLabelOutside[] = "有标志或标注在声音以外，不能写TextGrid！";
inline constexpr char kTextGridLabelsOverlap[] = "有互相重叠的段标注，不能写TextGrid！";

// Refusals of reading a TextGrid.
inline constexpr char kTextGridNotTextGrid[] = "不是Praat的TextGrid文本文件，不能读入！";
inline constexpr char kTextGridBroken[] = "TextGrid文件不完整或有错，不能读入！";
inline constexpr char kTextGridTooManyTiers[] = "TextGrid的层多于4个标志带，不能读入！";
inline constexpr char kTextGridTooManyMarkers[] = "一个标志带的标志超过20个，不能读入！";
inline constexpr char kTextGridTooManyLabels[] = "一个标志带的标注超过20个，不能读入！";
inline constexpr char kTextGridTextTooLong[] = "标注文字超过12字节（6个汉字），不能读入！";
inline constexpr char kTextGridBadCharacter[] = "标注文字有GBK和国际音标以外的字符，不能读入！";
inline constexpr char kTextGridOutsideSound[] = "TextGrid的时间超出声音的范围，不能读入！";
inline constexpr char kTextGridIntervalTooShort[] = "TextGrid有短于一个样本的标注区间，不能读入！";

struct TextGridWrite {
  std::string text;                 // the file, empty when refused
  const char* message = "";         // the refusal, "" when written
  std::string detail;               // what was refused, in English (tier, time, label)
  std::vector<std::string> notes;   // what the grid holds differently from the tiers, in English
  int replaced = 0;                 // label bytes that were not GBK, written as '?'
  bool ok() const { return message[0] == '\0'; }
};
TextGridWrite TextGridFromLabels(const LabelSet& set, int32_t sample_count, int32_t sample_rate);

// A TextGrid of four label tiers is a few kilobytes; a file far larger than this is not one to read.
inline constexpr size_t kMaxTextGridBytes = size_t{16} << 20;

struct TextGridRead {
  std::optional<LabelSet> labels;   // empty when refused
  const char* message = "";
  std::string detail;
  int praat_tiers = 0;              // tiers the file holds (when read)
};
TextGridRead LabelsFromTextGrid(std::string_view bytes, int32_t sample_count, int32_t sample_rate);

}  // namespace voxtrel::labels
