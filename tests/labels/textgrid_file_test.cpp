// The label tiers as a Praat TextGrid and back: the round trip, Praat's forms and encodings, how Praat
// tiers map to ours, and every limit refused with its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "labels/textgrid_file.h"

namespace voxtrel::labels {
namespace {

constexpr int32_t kRate = 11025;
constexpr int32_t kCount = 22050;  // 2 s

// "mə" (m and the IPA code of schwa), "妈" in GBK.
const std::string kMaSchwa = "m\xAA\xA4";
const std::string kMa = "\xC2\xE8";

// Tier 1: segments with empty stretches between them, point labels (one empty) on markers, one on a
// marker that bounds no segment label; tier 2 empty; tier 3 a label over the whole recording and none
// else; tier 4 point labels only, one at sample 0.
LabelSet Sample() {
  LabelSet s;
  s.tiers[0].markers = {1000, 5000, 9000, 15000};
  s.tiers[0].labels = {{1000, 5000, kMaSchwa}, {5000, 5000, "H"}, {9000, 9000, ""},
                       {9000, 15000, kMa + "a"}, {15000, kCount, "\"q\""}};
  s.tiers[2].labels = {{0, kCount, "all"}};
  s.tiers[3].markers = {0, 7777};
  s.tiers[3].labels = {{0, 0, "\xAA\xFA"}, {7777, 7777, "L"}};
  return s;
}

TEST(TextGridFile, RoundTripGivesTheSameTiers) {
  const TextGridWrite w = TextGridFromLabels(Sample(), kCount, kRate);
  ASSERT_TRUE(w.ok()) << w.detail;
  EXPECT_TRUE(w.notes.empty());
  EXPECT_EQ(w.replaced, 0);
  // What Praat shows: tier names, the IPA characters in Unicode, Praat's doubled quotes.
  for (const char* expected : {"name = \"层1\"", "name = \"层1-点\"", "name = \"层4-点\"", "text = \"mə\"",
                               "text = \"妈a\"", "mark = \"˥\"", "text = \"\"\"q\"\"\"", "size = 6 \n"}) {
    EXPECT_NE(w.text.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(w.text.find("层2-点"), std::string::npos);  // no point labels, no point tier
  const TextGridRead r = LabelsFromTextGrid(w.text, kCount, kRate);
  ASSERT_TRUE(r.labels) << r.detail;
  EXPECT_EQ(r.praat_tiers, 6);
  EXPECT_EQ(*r.labels, Sample());
}

TEST(TextGridFile, IntervalsCoverTheGridWithoutGaps) {
  const TextGridWrite w = TextGridFromLabels(Sample(), kCount, kRate);
  // Tier 1: 0, the four markers, the end: five intervals, each starting where the last ended.
  const size_t tier1 = w.text.find("name = \"层1\""), tier1_points = w.text.find("name = \"层1-点\"");
  const std::string t1 = w.text.substr(tier1, tier1_points - tier1);
  EXPECT_NE(t1.find("intervals: size = 5 "), std::string::npos) << t1;
  std::vector<double> edges;
  for (size_t at = t1.find("intervals ["); at != std::string::npos; at = t1.find("intervals [", at + 1)) {
    edges.push_back(std::strtod(t1.c_str() + t1.find("xmin = ", at) + 7, nullptr));
    edges.push_back(std::strtod(t1.c_str() + t1.find("xmax = ", at) + 7, nullptr));
  }
  std::vector<double> expected;
  const std::vector<int32_t> samples = {0, 1000, 5000, 9000, 15000, kCount};
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    expected.push_back(static_cast<double>(samples[i]) / kRate);  // exact: reads back as the same double
    expected.push_back(static_cast<double>(samples[i + 1]) / kRate);
  }
  EXPECT_EQ(edges, expected);
}

// A short-form TextGrid from (class, name, items); an item is (xmin, xmax, text) or, for a point tier,
// (time, unused, mark).
struct PraatTier {
  bool interval = true;
  std::string name;
  std::vector<std::tuple<double, double, std::string>> items;
};

std::string Number(double v) {
  char s[40];
  std::snprintf(s, sizeof s, "%.17g", v);
  return s;
}

std::string ShortGrid(double xmax, const std::vector<PraatTier>& tiers) {
  std::string g = "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n\n0\n" + Number(xmax) + "\n<exists>\n" +
                  std::to_string(tiers.size()) + "\n";
  for (const PraatTier& t : tiers) {
    g += std::string(t.interval ? "\"IntervalTier\"" : "\"TextTier\"") + "\n\"" + t.name + "\"\n0\n" + Number(xmax) +
         "\n" + std::to_string(t.items.size()) + "\n";
    for (const auto& [a, b, text] : t.items) {
      g += Number(a) + "\n" + (t.interval ? Number(b) + "\n" : "") + "\"" + text + "\"\n";
    }
  }
  return g;
}

std::string Utf16(const std::string& utf8, bool little_endian) {
  // Enough of UTF-8 for the fixtures: one to four bytes, surrogate pairs beyond the BMP.
  std::vector<uint32_t> units;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<uint8_t>(utf8[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      units.push_back(0xD800 + ((cp - 0x10000) >> 10));
      units.push_back(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      units.push_back(cp);
    }
  }
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (uint32_t u : units) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += little_endian ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

// Praat's "words" and "tones" with IPA and Chinese texts.
const std::vector<PraatTier> kWordsAndTones = {
    {true, "words", {{0, 0.5, ""}, {0.5, 1.25, "妈mə"}, {1.25, 2, ""}}},
    {false, "tones", {{0.75, 0, "˥˩"}, {1.5, 0, ""}}},
};

LabelSet WordsAndTones() {
  LabelSet s;
  s.tiers[0].markers = {5513, 13781};  // 0.5 and 1.25 s, rounded to the nearest sample
  s.tiers[0].labels = {{5513, 13781, kMa + kMaSchwa}};
  s.tiers[1].markers = {8269, 16538};
  s.tiers[1].labels = {{8269, 8269, "\xAA\xFA\xAA\xFE"}, {16538, 16538, ""}};
  return s;
}

TEST(TextGridFile, ReadsPraatsFormsAndEncodings) {
  const std::string utf8 = ShortGrid(2, kWordsAndTones);
  const std::string long_form = TextGridFromLabels(WordsAndTones(), kCount, kRate).text;
  const std::string latin1 = ShortGrid(2, {{true, "w", {{0, 1, "\xF8"}}}});  // "ø" in Latin-1, not UTF-8
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"short UTF-8", utf8},
      {"short UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8},
      {"short UTF-16 BE", Utf16(utf8, false)},
      {"short UTF-16 LE", Utf16(utf8, true)},
      {"short UTF-16 BE with a comment", Utf16("! written by hand\n" + utf8, false)},
      {"our long form in UTF-16 LE", Utf16(long_form, true)},
  };
  for (const Case& c : cases) {
    const TextGridRead r = LabelsFromTextGrid(c.bytes, kCount, kRate);
    ASSERT_TRUE(r.labels) << c.what << ": " << r.detail;
    EXPECT_EQ(*r.labels, WordsAndTones()) << c.what;
  }
  const TextGridRead l = LabelsFromTextGrid(latin1, kCount, kRate);
  ASSERT_TRUE(l.labels) << l.detail;
  EXPECT_EQ(l.labels->tiers[0].labels[0].text, "\xAA\xAB");  // the IPA code of ø
}

TEST(TextGridFile, PraatTiersFillOursInOrderAndPointTiersJoinByName) {
  const std::vector<PraatTier> tiers = {
      {true, "层1", {{0, 1, "a"}, {1, 2, ""}}},
      {false, "层1-点", {{1, 0, "p"}}},      // joins tier 1: its marker is already there
      {false, "层3-点", {{0.5, 0, "q"}}},    // not after 层3: a tier of its own
      {true, "x", {{0, 2, ""}}},             // an empty tier keeps its place
      {true, "y", {{0, 0.2, "z"}, {0.2, 2, ""}}},
  };
  const TextGridRead r = LabelsFromTextGrid(ShortGrid(2, tiers), kCount, kRate);
  ASSERT_TRUE(r.labels) << r.detail;
  LabelSet expected;
  expected.tiers[0].markers = {11025};
  expected.tiers[0].labels = {{0, 11025, "a"}, {11025, 11025, "p"}};
  expected.tiers[1].markers = {5513};
  expected.tiers[1].labels = {{5513, 5513, "q"}};
  expected.tiers[3].markers = {2205};
  expected.tiers[3].labels = {{0, 2205, "z"}};
  EXPECT_EQ(*r.labels, expected);
}

// `s` with its last `from` replaced by `to`.
std::string ReplaceLast(std::string s, const std::string& from, const std::string& to) {
  return s.replace(s.rfind(from), from.size(), to);
}

TEST(TextGridFile, WhatDoesNotFitIsRefusedWithItsMessage) {
  std::vector<std::tuple<double, double, std::string>> points21, intervals22;
  for (int i = 0; i < 21; ++i) points21.emplace_back(0.05 * (i + 1), 0, "");
  for (int i = 0; i < 22; ++i) intervals22.emplace_back(i / 11.0, (i + 1) / 11.0, "");  // 21 inner edges
  const PraatTier empty{true, "e", {{0, 2, ""}}};
  const PraatTier points20{false, "p", std::vector(points21.begin(), points21.end() - 1)};
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"21 markers", ShortGrid(2, {{true, "w", intervals22}}), kTextGridTooManyMarkers},
      {"20 points and a joined point", ShortGrid(2, {{true, "w", {{0, 0.06, ""}, {0.06, 2, ""}}},
                                                     {false, "w-点", points20.items}}),
       kTextGridTooManyMarkers},
      {"21 point labels on 20 markers",
       ShortGrid(2, {{false, "p", [&] { auto v = points20.items; v.emplace_back(0.05, 0, "again"); return v; }()}}),
       kTextGridTooManyLabels},
      {"21 points", ShortGrid(2, {{false, "p", points21}}), kTextGridTooManyMarkers},
      {"7 Chinese characters", ShortGrid(2, {{true, "w", {{0, 2, "一二三四五六七"}}}}), kTextGridTextTooLong},
      {"13 letters", ShortGrid(2, {{false, "p", {{1, 0, "abcdefghijklm"}}}}), kTextGridTextTooLong},
      {"a character beyond GBK", ShortGrid(2, {{true, "w", {{0, 2, "a😀"}}}}), kTextGridBadCharacter},
      {"an IPA letter outside the table", ShortGrid(2, {{true, "w", {{0, 2, "ʘ"}}}}), kTextGridBadCharacter},
      {"a line break", ShortGrid(2, {{true, "w", {{0, 2, "a\nb"}}}}), kTextGridBadCharacter},
      {"a lone surrogate",  // the "a" of "ab" (the file's last) made a high surrogate
       ReplaceLast(Utf16(ShortGrid(2, {{true, "w", {{0, 2, "ab"}}}}), false), std::string("\0a", 2), "\xD8\x00"),
       kTextGridBadCharacter},
      {"a grid longer than the sound", ShortGrid(2.5, {{true, "e", {{0, 2.5, ""}}}}), kTextGridOutsideSound},
      {"a point before 0", ShortGrid(2, {{false, "p", {{-0.1, 0, "x"}}}}), kTextGridOutsideSound},
      {"an undefined time", ReplaceLast(ShortGrid(2, {{false, "p", {{0, 0, "x"}}}}), "0\n\"x\"", "--undefined--\n\"x\""),
       kTextGridBroken},
      {"5 tiers", ShortGrid(2, {empty, empty, empty, empty, empty}), kTextGridTooManyTiers},
      {"a joined point tier does not count, a fifth tier does",
       ShortGrid(2, {empty, empty, empty, {true, "w", {{0, 2, ""}}}, {false, "w-点", {}}, {false, "v", {}}}),
       kTextGridTooManyTiers},
      {"a text under one sample", ShortGrid(2, {{true, "w", {{0, 1, ""}, {1, 1.00001, "x"}, {1.00001, 2, ""}}}}),
       kTextGridIntervalTooShort},
      {"intervals out of order", ShortGrid(2, {{true, "w", {{1, 2, ""}, {0, 1, ""}}}}), kTextGridBroken},
      {"too few intervals for the count", ReplaceLast(ShortGrid(2, {empty}), "1\n0", "9\n0"), kTextGridBroken},
      {"a tier of another class", ReplaceLast(ShortGrid(2, {empty}), "IntervalTier", "PitchTier"), kTextGridBroken},
      {"a PitchTier", "File type = \"ooTextFile\"\nObject class = \"PitchTier\"\n0 2 0\n", kTextGridNotTextGrid},
      {"a binary file", std::string("ooBinaryFile\x08TextGrid", 21), kTextGridNotTextGrid},
      {"a chronological file", "\"Praat chronological TextGrid text file\"\n0 2 ! Time domain.\n",
       kTextGridNotTextGrid},
      {"an empty file", "", kTextGridNotTextGrid},
  };
  for (const Case& c : cases) {
    const TextGridRead r = LabelsFromTextGrid(c.bytes, kCount, kRate);
    EXPECT_FALSE(r.labels) << c.what;
    EXPECT_STREQ(r.message, c.message) << c.what << ": " << r.detail;
    EXPECT_FALSE(r.detail.empty()) << c.what;
  }
  // At the limits everything is taken: 20 markers, 20 labels, 12 bytes, four tiers and a joined one.
  const TextGridRead full = LabelsFromTextGrid(
      ShortGrid(2, {points20, {true, "w", {{0, 2, "一二三四五六"}}}, empty, {true, "w", {{0, 2, "abcdefghijkl"}}},
                    {false, "w-点", {{1, 0, "ː"}}}}),
      kCount, kRate);
  ASSERT_TRUE(full.labels) << full.detail;
  EXPECT_EQ(full.labels->tiers[0].markers.size(), 20u);
  EXPECT_EQ(full.labels->tiers[0].labels.size(), 20u);
  EXPECT_EQ(full.labels->tiers[1].labels[0].text.size(), 12u);
  EXPECT_EQ(full.labels->tiers[3].labels.size(), 2u);
}

TEST(TextGridFile, FileCutAtAnyByteIsRefusedOrFits) {
  const std::string whole = TextGridFromLabels(Sample(), kCount, kRate).text;
  for (const std::string& file : {whole, Utf16(ShortGrid(2, kWordsAndTones), true)}) {
    for (size_t n = 0; n < file.size(); ++n) {
      const TextGridRead r = LabelsFromTextGrid(std::string_view(file).substr(0, n), kCount, kRate);
      if (!r.labels) {
        EXPECT_NE(r.message[0], '\0') << n;
        continue;
      }
      // A cut can fall after a whole tier's worth of numbers; what is taken keeps the limits.
      for (const Tier& t : r.labels->tiers) {
        EXPECT_LE(t.markers.size(), size_t{kTierSlots});
        EXPECT_LE(t.labels.size(), size_t{kTierSlots});
        for (const LabelRecord& l : t.labels) {
          EXPECT_LE(l.text.size(), kLabelTextBytes);
          EXPECT_TRUE(l.start >= 0 && l.start <= l.end && l.end <= kCount);
        }
      }
    }
  }
}

TEST(TextGridFile, WritingRefusesWhatPraatCannotHoldAndNotesWhatDiffers) {
  LabelSet outside;
  outside.tiers[1].markers = {kCount + 1};
  LabelSet overlap;
  overlap.tiers[0].markers = {100, 200};
  overlap.tiers[0].labels = {{0, 200, "a"}, {100, 300, "b"}};
  struct Case {
    const char* what;
    LabelSet set;
    int32_t count;
    const char* message;
  };
  for (const Case& c : {Case{"no sound", LabelSet{}, 0, kTextGridNoSound},
                        Case{"a marker past the end", outside, kCount, kTextGridLabelOutside},
                        Case{"overlapping segments", overlap, kCount, kTextGridLabelsOverlap}}) {
    const TextGridWrite w = TextGridFromLabels(c.set, c.count, kRate);
    EXPECT_STREQ(w.message, c.message) << c.what;
    EXPECT_TRUE(w.text.empty()) << c.what;
  }

  // Two labels of one segment share its interval; a marker inside a label, and one at 0 with no point
  // label, bound no interval. Each is told.
  LabelSet odd;
  odd.tiers[0].markers = {0, 1000, 1500, 2000};
  odd.tiers[0].labels = {{1000, 2000, "a"}, {1000, 2000, "b"}};
  const TextGridWrite w = TextGridFromLabels(odd, kCount, kRate);
  ASSERT_TRUE(w.ok()) << w.detail;
  EXPECT_EQ(w.notes.size(), 3u);
  EXPECT_NE(w.text.find("text = \"a b\""), std::string::npos);
  const TextGridRead r = LabelsFromTextGrid(w.text, kCount, kRate);
  ASSERT_TRUE(r.labels);
  EXPECT_EQ(r.labels->tiers[0].markers, (std::vector<int32_t>{1000, 2000}));
  EXPECT_EQ(r.labels->tiers[0].labels, (std::vector<LabelRecord>{{1000, 2000, "a b"}}));

  // Bytes that are not GBK are written as '?' and counted.
  LabelSet bad;
  bad.tiers[0].labels = {{0, kCount, "\xFF"}};
  EXPECT_EQ(TextGridFromLabels(bad, kCount, kRate).replaced, 1);
}

}  // namespace
}  // namespace voxtrel::labels
