// JWW reading, then writing what was read.
#include <string>

#include "jww/jww_data.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jwwkit;
  static TJwwData doc;
  doc.BindImageFolder = fuzz::ScratchFolder();
  doc.BindImageExp = false;  // lists images without writing files
  doc.BindImageExr = true;
  const UString& path = fuzz::InputFile(data, size);
  doc.FileCheck(path);
  doc.FileInBytes(std::string_view(reinterpret_cast<const char*>(data), size), path);
  std::string out;
  doc.FileOutToBuffer(out, doc.Enthd.jwVer >= 220 ? doc.Enthd.jwVer : 700);
  doc.FilePrevIn(path, static_cast<int32_t>(size % 64));
  return 0;
}
