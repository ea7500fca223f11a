#include "workspace/built_commands.h"

#include <algorithm>
#include <array>

#include "workspace/command_codes.h"

namespace voxtrel {
namespace {

constexpr std::array<CommandCode, 39> kBuilt{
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
    kSettings,
    kFastPitch,
    kHelp,
    kStartAutoStop,
    kStopRecording,
    kFrequencyPitch,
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
    kGoToPlace,
    kCurveKind,
    kFilterBankSpectrogram,
    kIpaIndex,
    kPalatogramIndex,
    kPalatogramIntroduction,
    kOpenNext,
    kRepeatPitch,
    kGainTest,
    kOpenTwoChannelWav,
    kStartTwoChannel,
    kSaveTwoChannel,
};
static_assert(std::is_sorted(kBuilt.begin(), kBuilt.end()));

}  // namespace

std::span<const CommandCode> BuiltCommands() { return kBuilt; }

bool IsBuilt(CommandCode code) { return std::binary_search(kBuilt.begin(), kBuilt.end(), code); }

}  // namespace voxtrel
