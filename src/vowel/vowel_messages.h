#pragma once
// The vowel charts' own message texts, used exactly as they stand.

namespace voxtrel::vowel::message {

inline constexpr const char kRateTooHigh[] = "本功能采样频率不能超过16000Hz！";
inline constexpr const char kRateTooHighCaption[] = "频率太高";
inline constexpr const char kChartFull[] = "点数已满，不能再加入!";
inline constexpr const char kBadManualValues[] = "输入的 F1,F2 值错误";
inline constexpr const char kOnlyInPointChart[] = "只能在画单点的元音图时使用！";
inline constexpr const char kNotInChartMode[] = "不在元音图状态，不能调入！";

// Questions and notices of the chart commands.
inline constexpr const char kClickToAdd[] = "在幅度/能量图中单击某点，在元音音位图中插入该点数据";
inline constexpr const char kClickToAddCaption[] = "音位图插入";
inline constexpr const char kAskCoordinates[] = "使用频率坐标(yes)? 或 Bark 相对坐标（No)？";
inline constexpr const char kAskDeleteOrRemeasure[] = "删除(Yes)?修改(No)？";
inline constexpr const char kAskDeleteOrRemeasureCaption[] = "删除或修改";
inline constexpr const char kAskSplitF1[] = "分解F1为两个(yes)?";
inline constexpr const char kAskSplitF1Caption[] = "分解F1？";
inline constexpr const char kAskMergeOrDelete[] = "合并F1,F2(yes)?删除F1(No)";
inline constexpr const char kAskMergeOrDeleteCaption[] = "修改方法";
inline constexpr const char kAskConnect[] = "用直线连接各点（Yes/No)？";
inline constexpr const char kAskStartAnew[] = "从头开始（Yes)?在已有数据中添加（No)？";
inline constexpr const char kAskStartAnewCaption[] = "从头更新数据？";
inline constexpr const char kAskSameGroup[] = "加入现在的统计组（Yes)?加入到别的组（No)？";
inline constexpr const char kAskSameGroupCaption[] = "别的统计组？";
inline constexpr const char kAskNewGroup[] = "新的统计组（Yes)?添加到已有的组中（No)？";
inline constexpr const char kAskNewGroupCaption[] = "新统计组？";
inline constexpr const char kAskGroupNames[] = "标出组名吗？";
inline constexpr const char kAskGroupNamesCaption[] = "是否显示组名？";

inline constexpr const char kCannotCreate[] = "不能建立文件！";
inline constexpr const char kNoSuchFile[] = "文件不存在！";
inline constexpr const char kNoFormantFile[] = "无共振峰数据文件！";
inline constexpr const char kReportOpenError[] = "文件打开错误！";
inline constexpr const char kBadFormantFile[] = "共振峰数据文件错误！";
inline constexpr const char kNoChartFile[] = "无此元音图数据文件！";
// A .vch file whose count does not fit it; the files of the chart had no message for this.
inline constexpr const char kBadChartFile[] = "元音图数据文件错误！";
// Saving a Bark chart that holds points measured with F3: the Bark file has no field for it.
inline constexpr const char kBarkFileDropsF3[] = "Bark相对坐标的元音图文件只保存F1、F2，各点的F3不保存！";

inline constexpr const char kNeedsPoint[] = "必须在向元音图加入单个元音点的状态下使用";
inline constexpr const char kNeedsPointCaption[] = "没有元音点";
inline constexpr const char kStatsNeedsChart[] = "请在逐点加入元音图的情况下使用！";
inline constexpr const char kStatsNeedsChartCaption[] = "不在此状态下使用";
inline constexpr const char kTooManyTokens[] = "数据太多，不能再加入！";
inline constexpr const char kStatsOpenError[] = "文件打开错误，请重试！";
inline constexpr const char kBadStatsFile[] = "元音统计文件错误！";
inline constexpr const char kNoSuchGroup[] = "无此组名！";
inline constexpr const char kNoStatsFile[] = "无此元音统计数据文件！";
inline constexpr const char kTooFewData[] = "数据太少，不能作图";
inline constexpr const char kTooFewDataCaption[] = "数据不充分";
// Limits the statistics tables have, which the files of the statistics never checked.
inline constexpr const char kTooManyGroups[] = "元音统计文件最多30组，不能再加入新的组！";
inline constexpr const char kStatsFileTooManyGroups[] = "元音统计文件的组数超过30，不能显示！";
inline constexpr const char kBadTokenCount[] = "元音统计文件错误：某组的数据个数不在1至47之间！";

}  // namespace voxtrel::vowel::message
