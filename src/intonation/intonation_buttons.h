#pragma once
// What each button of the intonation window allows in the window's current state: the refusal it shows, or
// the mode it enters and what it asks for next. The window asks its questions and runs the analysis
// functions; these rules stay here so that they are one thing, tested.

#include <cstdint>
#include <string>

namespace voxtrel {

struct IntonationWindowState {
  int16_t mode = 0;           // intonation_mode::
  int16_t range_state = 0;    // range_state::
  int16_t record_count = 0;   // records of the data file last saved or loaded; 0 for a fresh analysis
  int16_t segment_count = 1;  // G
};

struct ButtonOutcome {
  std::string refusal;          // shown in a message box; nothing changes
  int16_t mode = 0;             // the mode afterwards (when not refused)
  bool clear_ranges = false;    // "确定段调域" entered from the boundary tools clears every segment's range
  bool choose_record = false;   // "画段调域图" with several records asks which one first
};

ButtonOutcome PressSetBoundaries(const IntonationWindowState& s);     // 1048 "设置分段"
ButtonOutcome PressDeleteBoundaries(const IntonationWindowState& s);  // 1049 "删除分段"
ButtonOutcome PressDetermineRanges(const IntonationWindowState& s);   // 1050 "确定段调域"
ButtonOutcome PressDrawRangePlot(const IntonationWindowState& s);     // 1051 "画段调域图"
ButtonOutcome PressSaveRecord(const IntonationWindowState& s);        // 1 "保存数据" (mode: unchanged until saved)
ButtonOutcome PressShowLoaded(const IntonationWindowState& s);        // 1052 "显示调入数据" (the report)
ButtonOutcome PressMakeTraining(const IntonationWindowState& s);      // 1054 "作为训练调域"

}  // namespace voxtrel
