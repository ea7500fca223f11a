/*
 * Gives a picture command its Qt application, and turns the finished image into PNG bytes in
 * memory before any file is touched.
 */
#include "cli/picture_app_qt.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>

#include <string_view>

#include "platform/fonts.h"

namespace voxtrel::cli {

std::unique_ptr<QApplication> MakePictureApplication() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  // Set before the constructor, which picks the platform plugin; a value from the caller's
  // environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, so they must outlive this function.
  static int argc = 1;
  static char name[] = "voxtrel-cli";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  InstallFontSubstitutions();
  return app;
}

FileWriteResult SavePng(const QImage& image, const std::string& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return FileWriteResult{FileWriteError::kIo, 0};
  return WriteFileAtomically(path, std::string_view(png.constData(), static_cast<size_t>(png.size())));
}

}  // namespace voxtrel::cli
