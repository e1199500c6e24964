/*
 * Maps each DocumentKind to its name, description and extension through one table indexed by the
 * enum, and works out a file's kind from its content. Detection first turns away paths that are
 * not regular files. It then reads up to eight bytes to look for the JWW identifier; failing that,
 * it asks the JWS, JWC and JWK readers in that order, and the first one that accepts the file
 * decides the kind.
 */
#include "formats/document_kind.h"

#include <iterator>
#include <string_view>

#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"

namespace jwwkit {

namespace {

struct KindText {
  const char* name;
  const char* description;
  const char* extension;
};

// Indexed by DocumentKind; kUnknown first.
constexpr KindText kKindTexts[] = {
    {"unknown", "unknown file", ""}, {"JWW", "JWW drawing", ".jww"}, {"JWS", "JWS figure", ".jws"},
    {"JWC", "JWC drawing", ".jwc"},  {"JWK", "JWK symbol", ".jwk"},
};

// A value past the table, such as a number cast to DocumentKind beyond kJwk, falls back to the
// kUnknown entry. This keeps the three text getters from indexing outside the table.
const KindText& TextOf(DocumentKind kind) {
  const auto i = static_cast<size_t>(kind);
  return i < std::size(kKindTexts) ? kKindTexts[i] : kKindTexts[0];
}

}  // namespace

const char* DocumentKindName(DocumentKind kind) {
  return TextOf(kind).name;
}

const char* DocumentKindDescription(DocumentKind kind) {
  return TextOf(kind).description;
}

const char* DocumentKindExtension(DocumentKind kind) {
  return TextOf(kind).extension;
}

bool DetectDocumentKind(const platform::fs::path& path, DocumentKind& kind, std::string& why) {
  kind = DocumentKind::kUnknown;
  switch (platform::TypeOf(path)) {
    case platform::PathType::kNone:
      why = "no such file";
      return false;
    case platform::PathType::kDirectory:
      why = "is a folder";
      return false;
    case platform::PathType::kOther:
      why = "not a regular file (a device, a pipe or a link to nothing)";
      return false;
    case platform::PathType::kFile:
      break;
  }
  platform::InputFile in;
  if (!in.Open(path)) {
    why = "cannot open the file";
    return false;
  }
  char head[8] = {};
  size_t got = 0;
  // Read may return fewer bytes than asked, so the loop repeats until eight bytes arrive or the
  // file ends (n == 0). A file shorter than eight bytes leaves got below 8 and can never match the
  // JWW identifier.
  while (got < sizeof head) {
    ptrdiff_t n = in.Read(head + got, sizeof head - got);
    if (n < 0) {
      why = "cannot read the file";
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // A JWW drawing begins with its identifier; the other kinds are checked by
  // their own readers.
  const UString name = platform::PathToU16(path);
  if (got == sizeof head && std::string_view(head, got) == "JwwData.")
    kind = DocumentKind::kJww;
  else if (TJwsData().FileCheck(name))
    kind = DocumentKind::kJws;
  else if (TJwcData::FileCheck(name))
    kind = DocumentKind::kJwc;
  else if (TJwkData::FileCheck(name))
    kind = DocumentKind::kJwk;
  if (kind == DocumentKind::kUnknown) {
    why = "not a JWW, JWS, JWC or JWK file (no known identifier at byte 0)";
    return false;
  }
  return true;
}

}  // namespace jwwkit
