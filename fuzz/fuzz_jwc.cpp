// JWC reading, then writing what was read, then a preview read.
#include <string>
#include <string_view>

#include "formats/jwc_data.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jwwkit;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static TJwcData doc;
  if (doc.ReadBytes(bytes)) {
    std::string out;
    doc.WriteBytes(out);
  }
  doc.PreviewBytes(bytes, static_cast<int32_t>(size % 16));
  return 0;
}
