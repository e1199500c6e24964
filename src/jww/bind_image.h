// Images embedded in a drawing. The document keeps only their names and sizes;
// the bytes live as files in one image folder on disk, compressed (".gz", as
// embedded) and plain (what texts refer to).
#pragma once

#include <vector>

#include "common/types.h"

namespace jwwkit {

struct TBindImageType {
  UString Fname;      // name inside the image folder, as stored in the drawing
  int32_t Fsize = 0;  // bytes of image data in the drawing's image section
  bool exf = false;   // set by the writer while it collects the images to embed
};

// True if a stored image name can be joined to the image folder safely: not
// empty, no path separator ("\" or "/"), no drive ("C:"), not "." or "..".
bool IsSafeImageName(UStringView name);

// The image list and folder of a document (JWW and JWS documents derive from it).
class TBindImageStore {
 public:
  UString BindImageFolder;  // ends with a path separator
  std::vector<TBindImageType> BindImage;
  int32_t BindImageN = 0;
  bool BindImageExp = false;  // reading: write each embedded image into the folder
  bool BindImageExr = false;  // reading: keep the list; writing: with Exp, embed images

  void BindImageInit();
  void BindImageExplode();
  void BindImagePack();
  void BindImageCopy(const UString& dst);
  void BindImageDeleteFile();
  void BindImageDeleteGzFile();
  void BindImageDeleteNonGzFile();

  // Entry i's name is "*.gz" (letter case ignored).
  bool BindImageIsCompressed(int32_t i) const;
  // Entry i's name without its ".gz".
  UString BindImagePlainName(int32_t i) const;
};

}  // namespace jwwkit
