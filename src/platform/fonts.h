#pragma once

namespace voxtrel {

// The face the drawing code names for IPA symbols (vowel labels, IPA codes of text/ipa_codes.h); mapped to an
// installed font that has the IPA glyphs.
inline constexpr char kIpaFontFace[] = "Voxtrel IPA";

// Maps the font families the drawing code names ("宋体", "SimSun", "Arial", kIpaFontFace) to fonts that the
// project installs, since fontconfig alone does not. The Chinese faces fall back to the IPA font last, so
// that IPA letters inside Chinese text draw too. Call once after the QApplication exists.
void InstallFontSubstitutions();

}  // namespace voxtrel
