#pragma once
// The report viewer: shows a text report that the program has just written (GBK, "\r\n" line ends) in a
// window of its own, with a button that hands the file to the desktop's editor and one, "另存为 UTF-8",
// that saves the report in UTF-8 for the tools of today (its text and line ends unchanged). One viewer
// exists at a time; showing another report replaces it.

#include <string>

class QWidget;

namespace voxtrel {

class Dialogs;

inline constexpr char kSaveUtf8Text[] = "另存为 UTF-8";
inline constexpr char kSaveUtf8Filter[] = "文本文件(*.txt)";
inline constexpr char kSaveUtf8Pattern[] = "*.txt";

// Shows the report at `path`. A missing file opens nothing and reports nothing. Returns whether a report
// was shown. F1 in the viewer opens the help at `help_keyword`, the page of the command that showed it. The
// save button asks its file name through `dialogs` (the desktop's dialogs over the viewer when none is given).
bool OpenTextReport(const std::string& path, const std::string& help_keyword = "目录", Dialogs* dialogs = nullptr);
// The open viewer window, or null.
QWidget* ReportViewerWindow();
// The text the viewer shows (UTF-8, "\n" line ends); empty when none is open.
std::string ReportViewerText();

}  // namespace voxtrel
