#pragma once
// A test fixture that makes sure a QApplication exists (fonts and text need one) and that the project's
// font substitutions are installed, so that text draws in the fonts the program uses.

#include <memory>

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/fonts.h"

namespace voxtrel {

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "voxtrel_ui_tests";
      static char* argv[] = {name, nullptr};
      app_ = std::make_unique<QApplication>(argc, argv);
    }
    InstallFontSubstitutions();
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

}  // namespace voxtrel
