/*
 * Answers whether a command code is in a fixed compile-time list, and hands out the list itself.
 * IsBuilt and BuiltCommands read the same array, so a code added there reaches both at once. The
 * lookup relies on ascending order, and the build stops when that order is broken.
 */
#include "workspace/built_commands.h"

#include <algorithm>
#include <iterator>

#include "workspace/command_codes.h"

namespace voxtrel {
namespace {

// Sorted by code (the static_assert below checks it), so that IsBuilt can search it.
constexpr CommandCode kBuilt[] = {
    kOpenSound,
    kSaveSound,
    kSaveSoundAs,
    kExit,
    kPlayRange,
    kWideBandSpectrogram,
    kNarrowBandSpectrogram,
    kLpcSpectrum,
    kHomomorphicSpectrum,
    kCepstrum,
    kFormants,
    kFrameParameters,
    kSettings,
    kFastPitch,
    kHelp,
    kStartAutoStop,
    kStopRecording,
    kCut,
    kCopy,
    kPaste,
    kClearSelection,
    kFrequencyPitch,
    kAmplify,
    kAttenuate,
    kAbout,
    kChooseArea,
    kForwardToMark,
    kBackOneScreen,
    kCopyArea,
    kHintToggle,
    kStartManualStop,
    kPlayAll,
    kPlayReverse,
    kStopPlaying,
    kSelectAll,
    kGoToPlace,
    kEnterPitchStatistics,
    kChooseStatisticsItems,
    kEndStatistics,
    kShowStatistics,
    kTonePatternAxes,
    kTonePatternPlot,
    kUndoStatisticsItem,
    kUndoEdit,
    kGroupMeanPlot,
    kSaveSegment,
    kCurveKind,
    kCorrectPitchNarrowBand,
    kSavePitchData,
    kShowPitchData,
    kFiveDegreePlot,
    kVowelSegmentChart,
    kAddVowelPoint,
    kClearVowelChart,
    kUndoVowelPoint,
    kAddVowelPointByHand,
    kAddVowelStatistics,
    kShowVowelStatistics,
    kFilterBankSpectrogram,
    kGlottalWave,
    kSaveFormantData,
    kShowFormantData,
    kVowelMarkerShape,
    kSaveVowelChart,
    kShowVowelChart,
    kAddDuration,
    kShowDurations,
    kIpaIndex,
    kOpenIpaFile,
    kShowVowelChartData,
    kPalatogramIndex,
    kPalatogramIntroduction,
    kLoadMeanVowels,
    kCompareFrames,
    kLongTermSpectrum,
    kOpenNext,
    kConsonantFrame,
    kConsonantSegment,
    kConvertRate,
    kRepeatPitch,
    kGainTest,
    kLabels,
    kIntonation,
    kCorrectPitchCepstrum,
    kShowConsonantData,
    kOpenTwoChannelWav,
    kStartTwoChannel,
    kSaveTwoChannel,
    kSwapChannels,
    kFilterRange,
};
// The entries are names, so a wrong position is hard to see by eye. Equal neighbours count as
// sorted: a code listed twice would pass here, and BuiltCommands would then show it twice.
static_assert(std::is_sorted(std::begin(kBuilt), std::end(kBuilt)));

}  // namespace

// The span points into the static array, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const CommandCode> BuiltCommands() { return kBuilt; }

// A binary search, which could miss a listed code if the array were out of order.
bool IsBuilt(CommandCode code) { return std::binary_search(std::begin(kBuilt), std::end(kBuilt), code); }

}  // namespace voxtrel
