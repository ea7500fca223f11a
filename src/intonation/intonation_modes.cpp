/*
 * Maps a window mode to its status line; the file name is used by the just-saved mode alone.
 */
#include "intonation/intonation_modes.h"

#include <cstdio>

namespace voxtrel {

std::string IntonationStatusText(int16_t mode, const std::string& data_file_name) {
  switch (mode) {
    case intonation_mode::SetBoundaries:
      return "在句头，尾的绿线间鼠标单击音高图中某音节尾部附近，即在该音节末设置分段";
    case intonation_mode::DeleteBoundaries: return "在句头，尾的绿线间已有的分段标志附近鼠标单击，即取消该分段";
    case intonation_mode::DetermineRanges: return "在音高图的某段中鼠标单击，即去确定该分段的调域（纯轻声段不处理）";
    case intonation_mode::RangePlot:
      return "按音节归一的段调域图，纵坐标为半音调，各段上、下的数字为该段调域高、低值（半音调）";
    case intonation_mode::JustSaved: return "数据保存完毕,可以调入数据了。文件名: " + data_file_name;
    // Mode 0 and any unknown number give an empty line.
    default: return {};
  }
}

}  // namespace voxtrel
