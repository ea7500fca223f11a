/*
 * Pins down by example how the next file name in a numbered series is formed, and how a chosen
 * start second becomes a sample index that stays inside the sound.
 */
#include "sound/numbered_name.h"

#include <gtest/gtest.h>

#include "sound/start_choice.h"

namespace voxtrel {
namespace {

TEST(NumberedName, Examples) {
  const std::pair<const char*, const char*> cases[] = {
      {"d:\\rec\\ma3.wav", "d:\\rec\\ma4.wav"},
      {"a09.wav", "a10.wav"},
      {"a009.wav", "a10.wav"},
      {"tone.wav", "tone1.wav"},
      {"/d/rec.d/ma3.wav", "/d/rec.d/ma4.wav"},  // the dot of a folder does not count
      {"/d/rec.d/ma3", "/d/rec.d/ma4.wav"},
      {"/d/take9.raw.bak", "/d/take10.wav"},      // the first dot of the name
      {"/d/7.wav", "/d/8.wav"},
      {"/d/x99999999999999999999.wav", "/d/x100000000000000000000.wav"},  // no overflow
      {"", "1.wav"},
  };
  // Leading zeros are not kept (009 becomes 10), a name without digits gets 1, and the ending
  // becomes .wav whatever it was.
  for (const auto& [in, out] : cases) EXPECT_EQ(NextNumberedName(in), out) << in;
}

TEST(StartChoice, CapsTheStartThreeSecondsBeforeTheEnd) {
  const int64_t total = 200 * 11025;
  EXPECT_EQ(StartChoiceMaxSeconds(total, 11025), 200);
  EXPECT_EQ(ChooseStartSample(total, 11025, 0), 0);
  EXPECT_EQ(ChooseStartSample(total, 11025, 150), 150 * 11025);
  EXPECT_EQ(ChooseStartSample(total, 11025, 196), 196 * 11025);
  EXPECT_EQ(ChooseStartSample(total, 11025, 197), 197 * 11025);
  EXPECT_EQ(ChooseStartSample(total, 11025, 500), 197 * 11025);
  // Times 11025 this would wrap around 64 bits to -11025, so the cap has to act on the seconds
  // before they are multiplied.
  EXPECT_EQ(ChooseStartSample(total, 11025, UINT64_MAX), 197 * 11025);
  EXPECT_EQ(ChooseStartSample(2 * 11025, 11025, 1), 0);  // shorter than 3 s: from the start
  // A rate of zero gives the start of the sound.
  EXPECT_EQ(ChooseStartSample(total, 0, 5), 0);
}

}  // namespace
}  // namespace voxtrel
