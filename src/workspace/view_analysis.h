#pragma once
// The view-analysis sequence, run whenever the shown signal or the view changed (a load, a take, a moved
// view, a new rate, the pitch commands):
//
//   1. AnalyzedRate = SampleRate.
//   2. Unless the pitch of every column of the view is known, the amplitude curve of the view is computed
//      (AmplitudeCurve, AmplitudePeak).
//   3. The view's pitch (view_pitch.h): PitchTrack and PitchRawTrack, reused or by the fast method.
//   4. DetailStep = (SampleRate / TimeScale) / 10; the pitch axis in hertz.
//   5. A view shorter than 2000 samples stops here. Otherwise mode 1; the amplitude curve of the view and
//      g0 = max(1, AmplitudePeak / 18); "无有效波形数据！" when AmplitudePeak < 10; the high-rate notice above
//      22,000 Hz; with two channels loaded, the channel-1 notice in the first two runs; the bands drawn
//      (top band erased, decorated detail band) and a snapshot.

#include <cstdint>

#include "dsp/band_curves.h"
#include "dsp/pitch_extractor.h"
#include "workspace/workspace.h"
#include "workspace/workspace_change.h"

namespace voxtrel {

inline constexpr char kNoWaveform[] = "无有效波形数据！";
inline constexpr char kNoticeCaption[] = "提示";
inline constexpr char kHighRateNotice[] =
    "\t采样频率太高，分析元音的基频、共振峰、谱图等不方便。\r\n"
    "可以用“编辑”菜单中的“高采样频率转换为16K/11K”转换为低采样频率！";
inline constexpr int kHighRateNoticeAbove = 22000;  // Hz
// Where the two-channel data went; the two-channel window (选件/显示双声道数据) is not offered yet, so the
// notice names what can be done with them now.
inline constexpr char kChannelOneNotice[] =
    "\t波形显示的是声道1的数据，声道2的数据也已保留，\r\n"
    "用“选件/保存双声道数据为文件”（或保存声音文件）可把两个声道一起存入文件！";
inline constexpr int kChannelOneNoticeRuns = 2;
inline constexpr int32_t kMinAnalyzedView = 2000;  // samples
inline constexpr int kMinAmplitudePeak = 10;

WorkspaceChange AnalyzeView(Workspace& ws, PitchExtractor& extractor);

// The per-column curves of the view as the top band computes them.
BandCurves ViewCurves(const SignalView& view);
// AmplitudeCurve (the columns of `curves`, the rest 0) and AmplitudePeak from the view's curves.
void StoreViewAmplitude(Workspace& ws, const BandCurves& curves);

}  // namespace voxtrel
