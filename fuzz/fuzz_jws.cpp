// JWS reading, then writing what was read, then a preview read.
#include <string>

#include "formats/jws_data.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jwwkit;
  static TJwsData doc;
  const UString& path = fuzz::InputFile(data, size);
  doc.FileCheck(path);
  if (doc.FileIn(path)) {
    std::string out;
    doc.FileOutToBuffer(out, doc.Enthd.jwVer);
  }
  doc.FilePrevIn(path, static_cast<int32_t>(size % 64));
  return 0;
}
