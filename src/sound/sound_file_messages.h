#pragma once
// Outcomes of opening and saving sound files, and the texts the program shows for them. The main window and
// voxtrel-cli both take their texts from here so that they say the same thing.

#include <string_view>

namespace voxtrel {

enum class SoundFileResult {
  kLoaded,              // the whole signal (or both channels) loaded
  kLoadedFirstChannel,  // a two-channel file opened for one channel: channel 1 loaded, and the user is told
  kLoadedPart,          // a mono file longer than the store: the chosen part loaded
  kSaved,
  kOpenCancelled,       // the open dialog was cancelled or failed
  kCannotOpen,          // the file cannot be opened for reading
  kEmptyFile,
  kNotWav,              // not a RIFF/WAVE file
  kTruncatedHeader,     // the file ends inside its header
  kNotPcm16,            // not 16-bit, block align not 2/4, or a sample rate that cannot be right
  kNoDataChunk,         // the chunks end without a "data" chunk
  kNotTwoChannel,       // a mono file for the two-channel open
  kSaveFailed,          // save dialog cancelled, or the file cannot be written
  kNoTwoChannelData,    // two-channel save without two-channel data
};

// True for the outcomes after which the signal store holds the file's samples.
constexpr bool IsLoaded(SoundFileResult r) {
  return r == SoundFileResult::kLoaded || r == SoundFileResult::kLoadedFirstChannel ||
         r == SoundFileResult::kLoadedPart;
}

namespace sound_text {
inline constexpr std::string_view kFileNameErrorCaption = "文件夹或文件名错误";
inline constexpr std::string_view kOpenCancelled = "文件夹或文件名不对";
inline constexpr std::string_view kCannotOpen = "文件打开错误";
inline constexpr std::string_view kEmptyFile = "文件是空的";
inline constexpr std::string_view kNotWav = "不是 wav 文件";
inline constexpr std::string_view kTruncatedHeader = "wav 文件头不完整";
inline constexpr std::string_view kNotPcm16 = "不是单/双声道16位 .wav 文件！";
inline constexpr std::string_view kNoDataChunk = "wav 文件中没有声音数据";
inline constexpr std::string_view kNotTwoChannel = "不是双声道文件";
inline constexpr std::string_view kFirstChannelOnly = "双声道16位 .wav 文件,只调入一个声道！";
inline constexpr std::string_view kLongFile = "长文件，选择调入起点";
inline constexpr std::string_view kSaveFailed = "文件夹或文件名不对，请重选";
inline constexpr std::string_view kNoTwoChannelData = "没有双声道数据！";

inline constexpr std::string_view kSavePitchQuestion = "本文件的基频数据已求出，保存吗（Yes/No)?";
inline constexpr std::string_view kSavePitchCaption = "保存基频？";

inline constexpr std::string_view kOpenTitle = "打开声音文件";
inline constexpr std::string_view kOpenFilterWav = "声音文件(*.wav)";
inline constexpr std::string_view kOpenPatternWav = "*.wav";
inline constexpr std::string_view kOpenFilterRaw = "无格式单声道16位声音文件(*.*)";
inline constexpr std::string_view kOpenPatternRaw = "*.*";
inline constexpr std::string_view kSaveTitle = "保存文件";
inline constexpr std::string_view kSaveAsTitle = "文件换名存为...";
inline constexpr std::string_view kSaveFilter = "声音波形文件(*.wav)";
inline constexpr std::string_view kSavePattern = "*.wav";
inline constexpr std::string_view kWindowTitlePrefix = "Voxtrel(沃克斯特) -- ";

// The start-choice dialog for long files.
inline constexpr std::string_view kStartDialogTitle = " 选择所需的地点";
inline constexpr std::string_view kStartDialogLabel = "输入该处的秒数（Max=）";
}  // namespace sound_text

// The message shown for an outcome; empty for the silent successes (kLoaded, kLoadedPart, kSaved).
// kLoadedPart's message (kLongFile) comes before the start choice, not after the load.
constexpr std::string_view SoundFileMessage(SoundFileResult r) {
  switch (r) {
    case SoundFileResult::kLoaded: return {};
    case SoundFileResult::kLoadedFirstChannel: return sound_text::kFirstChannelOnly;
    case SoundFileResult::kLoadedPart: return {};
    case SoundFileResult::kSaved: return {};
    case SoundFileResult::kOpenCancelled: return sound_text::kOpenCancelled;
    case SoundFileResult::kCannotOpen: return sound_text::kCannotOpen;
    case SoundFileResult::kEmptyFile: return sound_text::kEmptyFile;
    case SoundFileResult::kNotWav: return sound_text::kNotWav;
    case SoundFileResult::kTruncatedHeader: return sound_text::kTruncatedHeader;
    case SoundFileResult::kNotPcm16: return sound_text::kNotPcm16;
    case SoundFileResult::kNoDataChunk: return sound_text::kNoDataChunk;
    case SoundFileResult::kNotTwoChannel: return sound_text::kNotTwoChannel;
    case SoundFileResult::kSaveFailed: return sound_text::kSaveFailed;
    case SoundFileResult::kNoTwoChannelData: return sound_text::kNoTwoChannelData;
  }
  return {};
}

// Caption of the message box: the dialog and save failures carry one, the others none.
constexpr std::string_view SoundFileCaption(SoundFileResult r) {
  return r == SoundFileResult::kOpenCancelled || r == SoundFileResult::kSaveFailed
             ? sound_text::kFileNameErrorCaption
             : std::string_view{};
}

// Every sound-file message uses the error icon except the two-channel save refusal.
constexpr bool SoundFileMessageIsError(SoundFileResult r) { return r != SoundFileResult::kNoTwoChannelData; }

}  // namespace voxtrel
