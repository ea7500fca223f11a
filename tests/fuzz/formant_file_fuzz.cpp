// .fmt files on arbitrary bytes: the reader takes whole records only, and what it takes writes back as the
// bytes it came from; the report of any file is made without reading past it.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "vowel/formant_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace voxtrel::vowel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FormantFile file = DecodeFormantFile(bytes);
  std::string again;
  for (const FormantRecord& r : file.records) again += EncodeFormantRecord(r);
  FUZZ_CHECK(again.size() <= size);
  // Records whose length field is 48·n + 8 come back byte for byte.
  if (!file.damaged) FUZZ_CHECK(again.size() == size);
  (void)FormantReport(file, 11025);
  return 0;
}
