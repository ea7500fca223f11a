/*
 * Checks that asking Qt for 宋体 or Arial ends at the substitute families. QFontInfo names the font
 * really matched, so both must be installed, and QApplication must exist first.
 */
#include "platform/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace voxtrel {
namespace {

TEST(Fonts, SongAndArialResolveToInstalledFamilies) {
  int argc = 1;
  char name[] = "fonts_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  InstallFontSubstitutions();
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("宋体"))).family(), QStringLiteral("AR PL UMing CN"));
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
}

}  // namespace
}  // namespace voxtrel
