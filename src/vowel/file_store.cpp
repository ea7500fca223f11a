#include "vowel/file_store.h"

#include "text/atomic_file.h"
#include "text/ipa_codes.h"

namespace voxtrel::vowel {

std::string ReportBytes(std::string_view utf8) { return Utf8ToIpaText(utf8); }

bool WriteReport(const std::string& path, std::string_view utf8) {
  return WriteFileAtomically(path, ReportBytes(utf8)).ok();
}

}  // namespace voxtrel::vowel
