#pragma once
// The help viewer: the program's own help pages (HTML, in Chinese) shown in a browser window. The pages
// live in the folder "help" of the data directory; "voxtrel.html" is the table of contents and
// "keywords.txt" maps keywords to pages ("KEYWORD<TAB>PAGE" per line). One viewer exists at a time.

#include <string>

class QWidget;

namespace voxtrel {

// Opens the help in `help_directory` at the page of `keyword` ("目录": the table of contents). Returns
// false when the help cannot be shown (no contents page, or the keyword's page is missing); the caller
// then says so.
bool OpenHelp(const std::string& help_directory, const std::string& keyword);
// The help folder of the program (set once at start), for windows that open their own page on F1.
void SetHelpDirectory(const std::string& help_directory);
const std::string& HelpDirectory();
inline constexpr char kHelpFailedText[] = "不能调入帮助";
QWidget* HelpViewerWindow();
// The page the viewer shows (file name), empty when none is open.
std::string HelpViewerPage();

}  // namespace voxtrel
