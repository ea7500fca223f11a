// The IPA face the drawing names resolves to an installed font that has a glyph for every symbol of the IPA
// code row, and the Chinese face falls back to it.
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <gtest/gtest.h>

#include "gui_fixture.h"
#include "text/ipa_codes.h"

namespace voxtrel {
namespace {

using IpaFontTest = GuiTest;

TEST_F(IpaFontTest, EverySymbolOfTheRowHasAGlyph) {
  const QFont font(QString::fromUtf8(kIpaFontFace));
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
  const QFontMetrics metrics(font);
  for (const IpaCode& e : IpaCodeTable()) {
    const QString symbol = QString::fromUtf8(e.symbol);
    for (const char32_t c : symbol.toUcs4()) EXPECT_TRUE(metrics.inFontUcs4(c)) << e.symbol;
  }
  EXPECT_TRUE(QFont::substitutes(QStringLiteral("宋体")).contains(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive));
}

}  // namespace
}  // namespace voxtrel
