#include "platform/fonts.h"

#include <QFont>
#include <QStringList>

namespace voxtrel {

void InstallFontSubstitutions() {
  // DejaVu Sans (fonts-dejavu-core) has the whole IPA row; Charis SIL and Doulos SIL where a user has them.
  const QStringList ipa{QStringLiteral("DejaVu Sans"), QStringLiteral("Charis SIL"), QStringLiteral("Doulos SIL")};
  QFont::insertSubstitutions(QString::fromUtf8(kIpaFontFace), ipa);
  const QStringList song{QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei"),
                         QStringLiteral("DejaVu Sans")};
  QFont::insertSubstitutions(QStringLiteral("宋体"), song);
  QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
  QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
}

}  // namespace voxtrel
