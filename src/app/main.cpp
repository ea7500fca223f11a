// The Voxtrel desktop program.
#include <QApplication>
#include <QMainWindow>

#include "platform/fonts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Needs the application object, and comes before the window so its first text already uses the
  // substitutions.
  voxtrel::InstallFontSubstitutions();
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Voxtrel(沃克斯特)"));
  window.resize(1280, 900);
  window.show();
  return app.exec();
}
