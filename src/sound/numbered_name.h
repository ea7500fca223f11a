#pragma once
// The numbering rule behind "open next": the number just before the first dot of the file name is raised
// by one and the name ends in ".wav" (ma3.wav -> ma4.wav, a009.wav -> a10.wav, tone.wav -> tone1.wav).

#include <string>
#include <string_view>

namespace voxtrel {

std::string NextNumberedName(std::string_view path);

}  // namespace voxtrel
