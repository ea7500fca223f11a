#pragma once

namespace voxtrel {

// Maps the font families the drawing code names ("宋体", "SimSun", "Arial") to fonts that the project
// installs, since fontconfig alone does not. Call once after the QApplication exists.
void InstallFontSubstitutions();

}  // namespace voxtrel
