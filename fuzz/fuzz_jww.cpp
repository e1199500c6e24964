// JWW reading, then writing what was read; and the conversion that writes while
// it reads, which must give the model's bytes whenever it succeeds.
#include <cstdlib>
#include <string>

#include "jww/jww_data.h"
#include "jww/point_removal.h"
#include "platform/file_system.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jwwkit;
  static TJwwData doc;
  doc.BindImageFolder = fuzz::ScratchFolder();
  doc.BindImageExp = false;  // lists images without writing files
  doc.BindImageExr = true;
  const UString& path = fuzz::InputFile(data, size);
  doc.FileCheck(path);
  const bool read =
      doc.FileInBytes(std::string_view(reinterpret_cast<const char*>(data), size), path);
  std::string out;
  doc.FileOutToBuffer(out, doc.Enthd.jwVer >= 220 ? doc.Enthd.jwVer : 700);

  // Points: -1 kept, 0 temporary ones, 1 all; the text form from the input.
  const int32_t rule = static_cast<int32_t>(size % 3) - 1;
  static TJwwData streamed;
  streamed.BindImageFolder = doc.BindImageFolder;
  streamed.BindImageExp = doc.BindImageExp;
  streamed.BindImageExr = doc.BindImageExr;
  TJwwDocument::StreamOptions how;
  how.point_rule = rule;
  how.text_option = [](bool moji_encode) { return moji_encode ? 32 : 0; };
  const UString target = fuzz::ScratchFolder() + u"streamed.jww";
  int64_t removed = 0;
  if (streamed.StreamConvert(path, target, how, removed)) {
    // The model's way from the same bytes: read whole, points removed, written.
    if (!read) std::abort();
    if (rule >= 0) RemovePoints(doc, doc.Enthd.n1, 0, rule, 1);
    doc.MakeBlockTree();
    doc.SetFileOutOption(doc.MojiEncode ? 32 : 0);
    std::string model;
    doc.FileOutToBuffer(model, doc.Enthd.jwVer);
    platform::MappedFile file;
    if (!file.Open(platform::PathFromU16(target)) || file.Bytes() != model) std::abort();
  }
  doc.FilePrevIn(path, static_cast<int32_t>(size % 64));
  return 0;
}
