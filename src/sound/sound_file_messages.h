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
  kNotPcm16,            // a bit depth the format does not have here (12-bit PCM, 16-bit float), or not 1-2 channels
  kNotPcmFormat,        // compressed samples (any format tag but PCM, float, A-law and mu-law)
  kChannelMismatch,     // the block align is not channels x bytes per sample
  kBadSampleRate,       // a sample rate of 0 or above kMaxSampleRate
  kDataBeforeFormat,    // a "data" chunk before the "fmt " chunk
  kNoDataChunk,         // the chunks end without a "data" chunk
  kNotTwoChannel,       // a mono file for the two-channel open
  kSaveFailed,          // save dialog cancelled, or the name cannot be a file (no such folder, say)
  kSaveDiskFull,        // the disk (or the user's quota) is full: the old file is kept
  kSaveNoPermission,    // the folder or the file may not be written: the old file is kept
  kSaveWriteError,      // any other failure while writing: the old file is kept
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
inline constexpr std::string_view kNotPcmFormat =
    "不能读这种格式的 wav 文件（能读的是 8、16、24、32 位整数，32、64 位浮点，A 律和 μ 律）";
inline constexpr std::string_view kChannelMismatch = "wav 文件头的声道数与每帧字节数不符";
inline constexpr std::string_view kBadSampleRate = "wav 文件的采样率不对（应在 1 到 192000 Hz 之间）";
inline constexpr std::string_view kDataBeforeFormat = "wav 文件的声音数据在格式说明之前，不能读";
inline constexpr std::string_view kNoDataChunk = "wav 文件中没有声音数据";
inline constexpr std::string_view kNotTwoChannel = "不是双声道文件";
inline constexpr std::string_view kFirstChannelOnly = "双声道16位 .wav 文件,只调入一个声道！";
inline constexpr std::string_view kLongFile = "长文件，选择调入起点";
// Behind a refusal for the file's format: what the file holds.
inline constexpr std::string_view kFormatLinePrefix = "\n文件格式：";
// The window title's note for a file whose samples were converted: "（由 24 位整数转为 16 位）".
inline constexpr std::string_view kConvertedFrom = "由 ";
inline constexpr std::string_view kConvertedTo = "转为 16 位";
// The one notice of a load with float samples beyond the 16-bit range: "有 N 个浮点样本…".
inline constexpr std::string_view kClippedBefore = "有 ";
inline constexpr std::string_view kClippedAfter = " 个浮点样本超出 16 位的范围，已削波（不是数值的样本记为 0）";
inline constexpr std::string_view kSaveFailed = "文件夹或文件名不对，请重选";
inline constexpr std::string_view kNoTwoChannelData = "没有双声道数据！";
// Saves that failed for a reason other than the name; the old file is kept in every case.
inline constexpr std::string_view kSaveDiskFull = "磁盘已满，声音文件没有保存，原有的文件没有改动";
inline constexpr std::string_view kSaveNoPermission = "没有写这个文件夹或文件的权限，声音文件没有保存";
inline constexpr std::string_view kSaveWriteError = "写文件出错，声音文件没有保存，原有的文件没有改动";
inline constexpr std::string_view kWriteErrorCaption = "文件写入错误";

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
    case SoundFileResult::kNotPcmFormat: return sound_text::kNotPcmFormat;
    case SoundFileResult::kChannelMismatch: return sound_text::kChannelMismatch;
    case SoundFileResult::kBadSampleRate: return sound_text::kBadSampleRate;
    case SoundFileResult::kDataBeforeFormat: return sound_text::kDataBeforeFormat;
    case SoundFileResult::kNoDataChunk: return sound_text::kNoDataChunk;
    case SoundFileResult::kNotTwoChannel: return sound_text::kNotTwoChannel;
    case SoundFileResult::kSaveFailed: return sound_text::kSaveFailed;
    case SoundFileResult::kSaveDiskFull: return sound_text::kSaveDiskFull;
    case SoundFileResult::kSaveNoPermission: return sound_text::kSaveNoPermission;
    case SoundFileResult::kSaveWriteError: return sound_text::kSaveWriteError;
    case SoundFileResult::kNoTwoChannelData: return sound_text::kNoTwoChannelData;
  }
  return {};
}

// The refusals whose reason is the file's format, so that the message also says what the file holds.
constexpr bool IsFormatRefusal(SoundFileResult r) {
  return r == SoundFileResult::kNotPcm16 || r == SoundFileResult::kNotPcmFormat ||
         r == SoundFileResult::kChannelMismatch || r == SoundFileResult::kBadSampleRate;
}

// Caption of the message box: the dialog and save failures carry one, the others none. A save that failed
// for want of space or permission is not blamed on the name.
constexpr std::string_view SoundFileCaption(SoundFileResult r) {
  switch (r) {
    case SoundFileResult::kOpenCancelled:
    case SoundFileResult::kSaveFailed: return sound_text::kFileNameErrorCaption;
    case SoundFileResult::kSaveDiskFull:
    case SoundFileResult::kSaveNoPermission:
    case SoundFileResult::kSaveWriteError: return sound_text::kWriteErrorCaption;
    default: return {};
  }
}

// Every sound-file message uses the error icon except the two-channel save refusal.
constexpr bool SoundFileMessageIsError(SoundFileResult r) { return r != SoundFileResult::kNoTwoChannelData; }

}  // namespace voxtrel
