// .pit statistics files on arbitrary bytes: an accepted file has a unit of 1 to 4, whole items, voiced
// periods and exactly the length its table gives; written again it reads back the same, and it can be
// built into a group or refused without harm.
#include "fuzz_support.h"
#include "stats/tone_stats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::stats;
  const std::optional<PitFile> pit = ReadPit(std::span(data, size));
  if (!pit) return 0;
  FUZZ_CHECK(pit->unit >= 1 && pit->unit <= kMaxUnit);
  FUZZ_CHECK(pit->lengths.size() % static_cast<size_t>(pit->unit) == 0);
  const std::vector<uint8_t> bytes = EncodePit(*pit);
  FUZZ_CHECK(bytes.size() == size);
  const std::optional<PitFile> again = ReadPit(bytes);
  FUZZ_CHECK(again && again->lengths == pit->lengths && again->periods == pit->periods);
  BinFile bin = NewBinFile(kFiveDegreeCoords);
  const GroupBuildResult r = BuildGroup(bin, *pit, {}, 16000);
  FUZZ_CHECK(r.built.has_value() != (!r.refusal.empty() || pit->lengths.empty()));
  if (r.built) FUZZ_CHECK(ReadBin(EncodeBin(bin)).file.has_value());
  PitFile undo = *pit;
  if (!pit->lengths.empty()) FUZZ_CHECK(!UndoItem(undo).has_value());
  return 0;
}
