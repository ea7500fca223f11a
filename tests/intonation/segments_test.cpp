#include "intonation/segments.h"

#include <gtest/gtest.h>

#include "sentence_fixture.h"

namespace voxtrel::testing {
namespace {

// Four syllables ending at frames 39, 81, 121 and 159; the sentence runs 9 ... 160.
std::vector<float> FourSyllables() {
  return TrackOf({{10, 30, 200, 180}, {12, 30, 150, 150}, {10, 30, 240, 120}, {8, 30, 130, 100}}, 20);
}

TEST(IntonationSegments, AClickNearASyllableEndSetsABoundary) {
  Analysed a = Analyse(FourSyllables());
  // The end at frame 81 (column 101) is found from clicks at columns 94 ... 109.
  for (const int x : {ColumnOf(81) - 7, ColumnOf(81), ColumnOf(81) + 8}) {
    IntonationRecord r = a.record;
    ASSERT_EQ(SetBoundaryByClick(a.pitch, r, x), BoundaryEdit::kInserted) << x;
    EXPECT_EQ(r.segment_count, 2);
    EXPECT_EQ(r.segment_bounds[1], 81);
    EXPECT_EQ(r.segment_bounds[2], 160);
  }
  // 9 columns right of the end, or 8 left, find nothing.
  for (const int x : {ColumnOf(81) + 9, ColumnOf(81) - 8}) {
    IntonationRecord r = a.record;
    EXPECT_EQ(SetBoundaryByClick(a.pitch, r, x), BoundaryEdit::kNoSyllableEnd) << x;
    EXPECT_EQ(r, a.record);
  }
}

TEST(IntonationSegments, BoundariesStaySortedAndExtremesFollowThem) {
  Analysed a = Analyse(FourSyllables());
  IntonationRecord& r = a.record;
  ASSERT_EQ(SetBoundaryByClick(a.pitch, r, ColumnOf(121)), BoundaryEdit::kInserted);
  ASSERT_EQ(SetBoundaryByClick(a.pitch, r, ColumnOf(39)), BoundaryEdit::kInserted);
  ASSERT_EQ(r.segment_count, 3);
  EXPECT_EQ((std::vector<int>(r.segment_bounds.begin(), r.segment_bounds.begin() + 4)), (std::vector<int>{9, 39, 121, 160}));
  EXPECT_NEAR(r.max_f0[0], 200.0, 0.5);
  EXPECT_NEAR(r.min_f0[0], 180.0, 0.5);
  EXPECT_NEAR(r.max_f0[1], 240.0, 0.5);
  EXPECT_NEAR(r.min_f0[1], 120.0, 0.5);
  EXPECT_NEAR(r.max_f0[2], 130.0, 0.5);
  EXPECT_NEAR(r.min_f0[2], 100.0, 0.5);

  // Removing: the boundary 15 ... 25 columns left of the click.
  IntonationRecord removed = r;
  EXPECT_EQ(RemoveBoundaryByClick(a.pitch, removed, ColumnOf(39) + 14), BoundaryEdit::kNoBoundaryNear);
  ASSERT_EQ(RemoveBoundaryByClick(a.pitch, removed, ColumnOf(39) + 1), BoundaryEdit::kRemoved);
  EXPECT_EQ(removed.segment_count, 2);
  EXPECT_EQ((std::vector<int>(removed.segment_bounds.begin(), removed.segment_bounds.begin() + 3)), (std::vector<int>{9, 121, 160}));
  EXPECT_NEAR(removed.max_f0[0], 240.0, 0.5);

  // The segment a click in the range tool lies in.
  EXPECT_EQ(SegmentAtClick(a.pitch, r, ColumnOf(30)), 0);
  EXPECT_EQ(SegmentAtClick(a.pitch, r, ColumnOf(100)), 1);
  EXPECT_EQ(SegmentAtClick(a.pitch, r, ColumnOf(150)), 2);
  EXPECT_EQ(SegmentAtClick(a.pitch, r, ColumnOf(121)), std::nullopt);  // on a boundary
  EXPECT_EQ(SegmentAtClick(a.pitch, r, ColumnOf(5)), std::nullopt);    // before the sentence
}

TEST(IntonationSegments, NoDuplicateNoEmptySegmentNoSixteenth) {
  Analysed a = Analyse(FourSyllables());
  IntonationRecord r = a.record;
  ASSERT_EQ(SetBoundaryByClick(a.pitch, r, ColumnOf(81)), BoundaryEdit::kInserted);
  const IntonationRecord once = r;
  // A second click on the same syllable end would make an empty segment with a range of −87 st.
  EXPECT_EQ(SetBoundaryByClick(a.pitch, r, ColumnOf(81) + 3), BoundaryEdit::kDuplicate);
  EXPECT_EQ(r, once);
  // The last syllable ends just before the sentence end: a segment after it would hold no voice.
  EXPECT_EQ(InsertSegmentBoundary(a.pitch, r, 159), BoundaryEdit::kEmptySegment);
  EXPECT_EQ(InsertSegmentBoundary(a.pitch, r, 9), BoundaryEdit::kOutsideSentence);
  EXPECT_EQ(r, once);

  std::vector<Stretch> many(20, Stretch{6, 10, 150, 160});
  Analysed m = Analyse(TrackOf(many, 5));
  int inserted = 0;
  for (int k = 1; k < 19; ++k) {
    const BoundaryEdit e = InsertSegmentBoundary(m.pitch, m.record, m.record.syllable_bounds[static_cast<size_t>(k)]);
    if (e == BoundaryEdit::kInserted) ++inserted;
    if (k > 14) {
      EXPECT_EQ(e, BoundaryEdit::kTooManySegments) << k;
    }
  }
  EXPECT_EQ(inserted, 14);
  EXPECT_EQ(m.record.segment_count, kMaxSegments);
}

TEST(IntonationSegments, SearchNearTheLeftEdgeStartsAtColumnZero) {
  // The sentence starts at frame 0 and its first syllable ends at frame 5: a click at x = 21 searches
  // x − 28 = −7 ... 8, of which only frames 0 ... 8 exist.
  Analysed a = Analyse(TrackOf({{1, 5, 150, 150}, {10, 30, 160, 160}, {10, 30, 170, 170}}, 10));
  ASSERT_EQ(a.pitch.start, 0);
  EXPECT_EQ(SyllableEndNearClick(a.pitch, 21), 5);
  EXPECT_EQ(SyllableEndNearClick(a.pitch, 2), std::nullopt);
  EXPECT_EQ(SetBoundaryByClick(a.pitch, a.record, 21), BoundaryEdit::kInserted);
  EXPECT_EQ(a.record.segment_bounds[1], 5);
}

TEST(IntonationSegments, SegmentsCountedInSyllables) {
  Analysed a = Analyse(FourSyllables());
  IntonationRecord& r = a.record;
  ASSERT_EQ(InsertSegmentBoundary(a.pitch, r, 81), BoundaryEdit::kInserted);
  // A stale entry past the last bound must not count as a syllable end.
  r.syllable_bounds[static_cast<size_t>(r.bound_count)] = 0;
  r.segment_bounds[3] = 0;
  UpdateSegmentSyllables(r);
  EXPECT_EQ(r.segment_syllables[0], 0);
  EXPECT_EQ(r.segment_syllables[1], 2);
  EXPECT_EQ(r.segment_syllables[2], 4);  // bound 4 (frame 159) is within one frame of the end 160
  EXPECT_EQ(r.segment_syllables[3], 0);
  EXPECT_EQ(r.SegmentSyllableCount(0), 2);
  EXPECT_EQ(r.SegmentSyllableCount(1), 2);
}

TEST(IntonationSegments, ContourOffsetsBelowTheHighestRange) {
  IntonationRecord r;
  r.segment_count = 2;
  r.high_hz[0] = 256.0f;  // 24 st: Top = 288
  r.high_hz[1] = 128.0f;
  r.contour13[0] = {0.0f, 128.0f, 256.0f, 64.0f};
  UpdateContourOffsets(r);
  EXPECT_DOUBLE_EQ(PlotTop(r), 288.0);
  EXPECT_EQ(r.contour_offsets[0][0], kNoOffset);
  EXPECT_EQ(r.contour_offsets[0][1], 144);
  EXPECT_EQ(r.contour_offsets[0][2], 0);
  EXPECT_EQ(r.contour_offsets[0][3], 288);
  EXPECT_EQ(r.contour_offsets[0][4], kNoOffset);
}

}  // namespace
}  // namespace voxtrel::testing
