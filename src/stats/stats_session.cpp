#include "stats/stats_session.h"

#include "text/atomic_file.h"
#include "text/gbk.h"
#include "text/regular_file.h"

namespace voxtrel::stats {

std::optional<std::string> SavePitchRecord(const std::string& path, const PitchRecord& record, bool anew) {
  std::optional<std::vector<uint8_t>> old;
  if (!anew) {
    old = ReadRegularFileBytes(path);
    if (!old) return std::string(kNoFileMessage);
  }
  if (!WriteFileAtomically(path, AppendPitchRecord(old, record)).ok()) return std::string(anew ? kCannotCreateMessage : kNoFileMessage);
  return std::nullopt;
}

// ---- tone statistics -------------------------------------------------------------------------------

namespace {
std::optional<PitFile> LoadPit(const std::string& path) {
  const auto bytes = ReadRegularFileBytes(path);
  if (!bytes) return std::nullopt;
  return ReadPit(*bytes);
}
bool SavePit(const std::string& path, const PitFile& pit) { return WriteFileAtomically(path, EncodePit(pit)).ok(); }
PitFile EmptyPit(int16_t unit) {
  PitFile pit;
  pit.unit = unit;
  return pit;
}
}  // namespace

StartResult StartRun(ToneRun& run, const std::string& pit_path, int group_number) {
  StartResult r;
  if (!SavePit(pit_path, EmptyPit(run.settings.unit))) {
    r.outcome = StartOutcome::kCannotCreate;
    r.message = kCannotCreatePitMessage;
    return r;
  }
  run.pit_path = pit_path;
  run.base_name = PathWithoutExtension(pit_path);
  run.syllable_total = 0;
  run.group_room = kGroupSlots;
  run.plot_x = 40;
  if (!run.settings.new_group) {
    run.group_number = static_cast<int16_t>(group_number);
    if (group_number == 0) {
      r.outcome = StartOutcome::kNoGroupNumber;
      return r;
    }
    r.outcome = StartOutcome::kRefused;
    const auto bytes = ReadRegularFileBytes(BinPath(run));
    if (!bytes) {
      r.message = kNoDataFileMessage;
      return r;
    }
    const BinRead bin = ReadBin(*bytes);
    if (!bin.file) {
      r.message = kBinBadMessage;
      return r;
    }
    const std::optional<size_t> g = FindGroup(*bin.file, group_number);
    if (!g) {
      r.message = kNoSuchGroupMessage;
      return r;
    }
    if (bin.file->groups[*g].unit != run.settings.unit) {
      r.message = kUnitMismatchMessage;
      return r;
    }
    run.group_room = kGroupSlots - bin.file->groups[*g].count;
    r.outcome = StartOutcome::kStarted;
  }
  return r;
}

std::optional<std::string> StorePickedItem(ToneRun& run, const PickedItem& item) {
  std::optional<PitFile> pit;
  if (IsRegularFile(run.pit_path)) {
    pit = LoadPit(run.pit_path);
    if (!pit) return std::string(kPitBadMessage);
  } else if (run.settings.new_group) {
    pit = EmptyPit(run.settings.unit);
  } else {
    return std::string(kFileOpenRetryMessage);
  }
  if (const auto refused = AddItem(*pit, item, run.group_room)) return refused;
  if (!SavePit(run.pit_path, *pit)) return std::string(kFileOpenMessage);
  run.syllable_total = static_cast<int16_t>(pit->lengths.size());
  return std::nullopt;
}

UndoResult UndoPickedItem(ToneRun& run) {
  UndoResult r;
  std::optional<PitFile> pit = LoadPit(run.pit_path);
  if (!IsRegularFile(run.pit_path)) {
    r.message = kFileOpenMessage;
    return r;
  }
  if (!pit) {
    r.message = kUndoBadMessage;
    return r;
  }
  if (const auto refused = UndoItem(*pit)) {
    r.message = *refused;
    return r;
  }
  if (!SavePit(run.pit_path, *pit)) {
    r.message = kFileOpenMessage;
    return r;
  }
  run.syllable_total = static_cast<int16_t>(pit->lengths.size());
  r.undone = true;
  r.message = kUndoneMessage;
  return r;
}

EndRunNeeds EndRunQuestions(const ToneRun& run) {
  EndRunNeeds needs;
  const std::optional<PitFile> pit = LoadPit(run.pit_path);
  needs.empty = !pit || pit->lengths.empty();
  if (needs.empty) return needs;
  const auto bytes = ReadRegularFileBytes(BinPath(run));
  needs.new_group_file = !bytes;
  if (run.settings.new_group && pit->unit == 1) {
    const BinRead bin = bytes ? ReadBin(*bytes) : BinRead{NewBinFile(kFiveDegreeCoords), BinProblem::kNone};
    needs.pattern_table_full = bin.file && !CanAddPattern(*bin.file, 1);
    needs.ask_pattern = bin.file && !needs.pattern_table_full;
  }
  return needs;
}

EndRunResult EndRun(ToneRun& run, const EndRunAnswers& answers, int32_t sample_rate) {
  EndRunResult r;
  const auto pit_bytes = ReadRegularFileBytes(run.pit_path);
  if (!pit_bytes) {
    r.message = kFileOpenMessage;
    return r;
  }
  const std::optional<PitFile> pit = ReadPit(*pit_bytes);
  if (!pit) {
    r.message = kPitBadMessage;
    return r;
  }
  if (pit->lengths.empty()) return r;
  BinFile bin = NewBinFile(answers.coords);
  if (const auto bytes = ReadRegularFileBytes(BinPath(run))) {
    BinRead read = ReadBin(*bytes);
    if (!read.file) {
      r.message = kBinBadMessage;
      return r;
    }
    bin = std::move(*read.file);
  }
  GroupChoice choice;
  choice.new_group = run.settings.new_group;
  choice.group_number = run.group_number;
  choice.tone_pattern = answers.tone_pattern;
  choice.short_syllable = answers.short_syllable;
  const GroupBuildResult built = BuildGroup(bin, *pit, choice, sample_rate);
  if (!built.built) {
    r.message = built.refusal;
    return r;
  }
  if (!WriteFileAtomically(BinPath(run), EncodeBin(bin)).ok()) {
    r.message = kFileOpenRetryMessage;
    return r;
  }
  r.built = built.built;
  run.syllable_total = 0;
  run.plot_x = 40;
  return r;
}

std::optional<std::string> WriteToneReport(const ToneRun& run) {
  const auto bytes = ReadRegularFileBytes(BinPath(run));
  if (!bytes) return std::string(kNoDataFileMessage);
  const BinRead bin = ReadBin(*bytes);
  if (!bin.file) return std::string(kDataFileBadMessage);
  const ReportResult report = ToneReport(*bin.file);
  if (!report.refusal.empty()) return report.refusal;
  if (!WriteFileAtomically(ReportPath(run), Utf8ToGbk(report.text).text).ok()) return std::string(kFileOpenRetryMessage);
  return std::nullopt;
}

// ---- duration statistics -------------------------------------------------------------------------------

namespace {
// The file's groups; nothing for a missing file; the message of an inconsistent one.
std::optional<std::string> LoadLgs(const std::string& path, std::optional<LgsFile>& file) {
  const auto bytes = ReadRegularFileBytes(path);
  if (!bytes) return std::nullopt;
  file = ReadLgs(*bytes);
  if (!file) return std::string(kLgsBadMessage);
  return std::nullopt;
}
std::optional<std::string> Save(DurationGroupState& state, const std::string& path, const LgsFile& file, size_t g) {
  if (!WriteFileAtomically(path, EncodeLgs(file)).ok()) return std::string(kFileOpenRetryMessage);
  state.open = true;
  state.file = path;
  state.group = g;
  state.offset = DurationGroupOffset(g);
  return std::nullopt;
}
}  // namespace

std::optional<std::string> AddToOpenGroup(DurationGroupState& state, uint16_t value) {
  std::optional<LgsFile> file;
  // Uses the file and group of the last successful Save and does not test `open` itself. The file
  // is read again, so if it now has fewer groups the index is refused.
  if (const auto bad = LoadLgs(state.file, file)) return bad;
  if (!file) return std::string(kNoFileMessage);
  if (const auto refused = AddDurationToGroup(*file, state.group, value)) return refused;
  // The path passed is state.file itself, so Save assigns the string to itself, which std::string
  // permits.
  return Save(state, state.file, *file, state.group);
}

std::optional<std::string> AddToNewGroup(DurationGroupState& state, const std::string& path,
                                         const std::string& gbk_name, bool negative, uint16_t value) {
  std::optional<LgsFile> file;
  // An inconsistent file stops here, so it is not overwritten by a new group.
  if (const auto bad = LoadLgs(path, file)) return bad;
  if (!file) file = LgsFile{};
  const size_t g = AddDurationGroup(*file, gbk_name, negative, value);
  return Save(state, path, *file, g);
}

std::optional<std::string> AddToNamedGroup(DurationGroupState& state, const std::string& path,
                                           const std::string& gbk_name, uint16_t value) {
  std::optional<LgsFile> file;
  if (const auto bad = LoadLgs(path, file)) return bad;
  if (!file) return std::string(kFileOpenRetryMessage);
  const std::optional<size_t> g = FindDurationGroup(*file, gbk_name);
  if (!g) return std::string(kNoSuchNameMessage);
  // No sign is passed in: the value takes the sign the group already has.
  if (const auto refused = AddDurationToGroup(*file, *g, value)) return refused;
  return Save(state, path, *file, *g);
}

}  // namespace voxtrel::stats
