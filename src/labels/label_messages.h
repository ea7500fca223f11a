#pragma once
// The label editor's and the IPA commands' own texts: refusals, status lines, dialog titles.

namespace voxtrel::labels {

inline constexpr char kLabelWindowTitle[] = "增减标志";
inline constexpr char kLabelTextDialogTitle[] = "输入标注文字";
inline constexpr char kLabelTextPrompt[] = "输入标注文字（最长12字符或6汉字）";
inline constexpr char kTierCaption[] = "下面是四个标志带，左边是标志带号（1--4）";
inline constexpr char kBandCaption[] = "波形图和语谱图";

// Refusals (message boxes with an empty caption and an OK button).
inline constexpr char kCannotExpand[] = "不能再扩展！";
inline constexpr char kCannotShrink[] = "不能再收缩！";
inline constexpr char kNoMarkerNoLabel[] = "没有标志，不能加标注！";
inline constexpr char kNoLabelToDelete[] = "没有标注文字！不能删";
inline constexpr char kNoMarkerNoPlay[] = "没有标志，不能放音！";
inline constexpr char kNoMarkerNoSave[] = "没有标志，不能保存！";
inline constexpr char kTierFull[] = "标志数已达20，不能再加！";
inline constexpr char kMarkerHere[] = "此处已有标志，不能加！";
inline constexpr char kLabelInSegment[] = "段中有标注，不能加！";
inline constexpr char kNoMarkers[] = "没有标志！";
inline constexpr char kMarkerHasLabel[] = "有相关的标注文字，不能删！请先删标注文字！";
inline constexpr char kNoMarkersToSave[] = "没有标志，不用保存！";
inline constexpr char kSaveSoundFirst[] = "请先把录音保存为文件，再保存标志数据";

// Status lines (red, in the status box).
inline constexpr char kStatusZoom[] = "用波形扩展、收缩按钮变更波形比例";
inline constexpr char kStatusScroll[] =
    "单击滑动条左、右端方块使波形后退、前进2秒；单击滑动块左、右空处波形后退、前进一屏 ";
inline constexpr char kStatusAddMarker[] = "单击某标志带中某点，即在该标志带的此处设置标志";
inline constexpr char kStatusDeleteMarker[] = "单击某标志带中的某标志区域，即删除该标志";
inline constexpr char kStatusAddLabel[] = "单击某标志处加点标注文字，单击某两标志间加段标注文字";
inline constexpr char kStatusDeleteLabel[] = "单击某标志处删点标注文字，单击某两标志间删段标注文字";
inline constexpr char kStatusPlay[] = "单击某两标志间的一段将该段放音";
inline constexpr char kStatusSaveSegment[] = "单击某两标志间的一段将该段保存为声音文件";

// The segment's save dialog.
inline constexpr char kSegmentSaveTitle[] = "保存声音数据文件";
inline constexpr char kSegmentSaveFilter[] = "声音数据文件(*.wav)";
inline constexpr char kSegmentSaveExtension[] = "wav";

// IPA files and inserted characters.
inline constexpr char kIpaOpenTitle[] = "打开国际音标数据文件";
inline constexpr char kIpaFilterName[] = "国际音标数据文件(*.ipa)";
inline constexpr char kIpaFilterPattern[] = "*.ipa";
inline constexpr char kIpaExtension[] = "ipa";
inline constexpr char kNoIpaFile[] = "无此国际音标数据文件！";
inline constexpr char kInsertTitle[] = "插入字符";
inline constexpr char kInsertInstruction[] = "鼠标单击要插入的地点，在对话框中输入插入内容";
inline constexpr char kInsertPrompt[] = "输入插入的内容（最长9字符）：";
inline constexpr char kInsertSizeGroup[] = "字体大小";
// The table of inserted characters holds 80; a further one is refused with this (the window's choice).
inline constexpr char kInsertTableFull[] = "插入字符已达80个，不能再加！";

}  // namespace voxtrel::labels
