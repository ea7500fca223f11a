#pragma once
// The texts the intonation window and its files show, in one place.

namespace voxtrel::intonation_text {

inline constexpr const char* kNoSelection = "请在幅度能量图中用鼠标左、右键选定要分析的语音段！";
inline constexpr const char* kBadLength = "语音段太短或太长，请重新选定！";
inline constexpr const char* kAskCorrected = "必须将基频曲线修正并正确切分音节后才能进行，继续吗？";
inline constexpr const char* kLowResolution = "屏幕分辨率太低！";
inline constexpr const char* kLeadTooLong = "此值太大，超出语音段头，请重输入！";
// Not in the original texts: the analysis holds at most 29 syllables.
inline constexpr const char* kTooManySyllables = "音节数超过 29，请选定较短的语音段！";
// Not in the original texts: the selection holds no whole voiced stretch.
inline constexpr const char* kNoVoicedStretch = "选定的语音段中没有完整的浊音段！";
// Not in the original texts: a 16th segment.
inline constexpr const char* kTooManySegments = "分段数不能超过 15 ！";
inline constexpr const char* kSegmentsFixed = "已进入确定调域，不再修改分段！";
inline constexpr const char* kSegmentFirst = "请先分段";
inline constexpr const char* kLoadedData = "是调入的数据，不能执行此操作";
inline constexpr const char* kNoRangeYet = "尚未确定调域，不能画调域图！";
inline constexpr const char* kOnlyOneOrTwo = "只能输入1 或 2！";
inline constexpr const char* kOutOfBounds = "输入值超界！";
inline constexpr const char* kNoTrainingRange = "没有训练调域值！";
inline constexpr const char* kBadEntry = "输入值错误！";
inline constexpr const char* kErrorCaption = "错误";

inline constexpr const char* kSaveBeforePlot = "请画分段调域图后再保存数据！";
inline constexpr const char* kLoadedNotSaved = "是调入的数据，不再保存";
inline constexpr const char* kNoLoadedData = "没有调入数据！";
inline constexpr const char* kFileMissing = "数据文件不存在！";
inline constexpr const char* kFileFormat = "文件格式错误！";
inline constexpr const char* kFileFull = "段数不能超过 5 ！";
inline constexpr const char* kRecordsInFile = "本文件中共有%d段数据";
inline constexpr const char* kLoadedRecords = "本文件共有%d段，画出的是最末段的调域图\n要画其他段请点击“画段调域图”";
inline constexpr const char* kBadRecordChoice = "输入数不合要求！";
inline constexpr const char* kAskAverages = "要显示平均值吗？";
inline constexpr const char* kAveragesCaption = "显示平均值";
inline constexpr const char* kAskTraining = "有训练调域数据要调入吗？";
inline constexpr const char* kTrainingValues = "此人调域的高、中、低参考值：%6.2f,%6.2f,%6.2f（半音调）";
inline constexpr const char* kAskMakeTraining =
    "\t将把本文件作为该人调域的训练参考数据\n\r每一段都必须包含最高音（1、4声）和最低音（3、4声）\n\r如符合条件可继续(yes)，否则退出(No)";
inline constexpr const char* kTrainingSegment = "段%d（高，低，差）:%6.2f %6.2f %6.2f";
inline constexpr const char* kTrainingTooNarrow = "段频域太低，不宜作为训练调域值";
// Not in the original texts: a file could not be written.
inline constexpr const char* kCannotWrite = "不能写入文件！";

inline constexpr const char* kOpenTitle = "打开频域数据文件";
inline constexpr const char* kSaveTitle = "保存频域数据文件";
inline constexpr const char* kItnFilter = "频域数据文件(*.itn)";
inline constexpr const char* kTnrFilter = "频域数据文件(*.tnr)";

}  // namespace voxtrel::intonation_text
