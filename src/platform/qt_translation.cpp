#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace voxtrel {

namespace {
constexpr char kProgramName[] = "Voxtrel";
constexpr char kQtTranslation[] = "qtbase_zh_CN";
}  // namespace

bool InstallQtTranslation() {
  // Owned by the application, so it goes with it (tests make more than one).
  static QPointer<QTranslator> translator;
  if (translator) return true;
  auto* candidate = new QTranslator(QCoreApplication::instance());
  if (!candidate->load(QString::fromUtf8(kQtTranslation), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete candidate;
    return false;
  }
  QCoreApplication::installTranslator(candidate);
  translator = candidate;
  return true;
}

std::string MessageBoxTitle(const std::string& caption) { return caption.empty() ? kProgramName : caption; }

}  // namespace voxtrel
