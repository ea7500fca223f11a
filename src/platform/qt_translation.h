#pragma once

#include <string>

namespace voxtrel {

// Loads Qt's own Chinese texts (qtbase_zh_CN from the system's Qt translations, Debian's
// qt6-translations-l10n), so that the standard buttons of message boxes and file dialogs read 是, 否, 确定,
// 取消 like the rest of the program. Without the translation the program runs on with Qt's English
// buttons. Call once after the QApplication exists; returns whether the translation was found.
bool InstallQtTranslation();

// The title of a message box: the caption, or the program's name for the many boxes that have none.
std::string MessageBoxTitle(const std::string& caption);

}  // namespace voxtrel
