#include "workspace/built_commands.h"

#include <algorithm>
#include <array>

namespace voxtrel {
namespace {

constexpr std::array<CommandCode, 36> kBuilt{
    110,    // open a sound file
    120,    // save
    130,    // save as
    140,    // exit
    160,    // play the range
    170,    // wide-band spectrogram
    180,    // narrow-band spectrogram
    190,    // LPC spectrum
    200,    // homomorphic spectrum
    205,    // cepstrum
    210,    // formant tracks
    215,    // settings dialog
    270,    // help topics
    272,    // record, automatic stop
    274,    // stop recording
    40005,  // frequency-domain pitch
    40008,  // about
    40010,  // choose an area
    40013,  // forward to the mark
    40014,  // back one screen
    40015,  // copy the area
    40021,  // hint toggle
    40022,  // record, manual stop
    40023,  // play the whole signal
    40024,  // play the range backwards
    40025,  // stop playing
    40027,  // go to a chosen second
    40041,  // top-band curve kind
    40066,  // filter-bank spectrogram
    40077,  // IPA index text
    40083,  // palatogram database index text
    40084,  // palatogram database introduction
    40093,  // open the next numbered file
    40103,  // the fast pitch of the view once more
    40104,  // gain test
    40112,  // two-channel recording
};
static_assert(std::is_sorted(kBuilt.begin(), kBuilt.end()));

}  // namespace

std::span<const CommandCode> BuiltCommands() { return kBuilt; }

bool IsBuilt(CommandCode code) { return std::binary_search(kBuilt.begin(), kBuilt.end(), code); }

}  // namespace voxtrel
