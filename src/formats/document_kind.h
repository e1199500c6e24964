// The four kinds of Jw_cad documents, told apart by their content, never by
// the file name: drawings (JWW), figures (JWS), older drawings (JWC) and
// symbols (JWK). Every command and conversion finds the kind here.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace jwwkit {

enum class DocumentKind { kUnknown, kJww, kJws, kJwc, kJwk };

// "JWW", "JWS", "JWC", "JWK" or "unknown".
const char* DocumentKindName(DocumentKind kind);
// "JWW drawing", "JWS figure", ...
const char* DocumentKindDescription(DocumentKind kind);
// The file-name extension of each kind (".jww", ".jws", ".jwc", ".jwk"; "" for kUnknown).
const char* DocumentKindExtension(DocumentKind kind);
// JWC and JWK files have one fixed layout: no version, texts always in code page 932.
inline bool IsFixedFormat(DocumentKind kind) {
  return kind == DocumentKind::kJwc || kind == DocumentKind::kJwk;
}

// Looks at the start of the file. False (kind kUnknown, and the reason in
// words) when it cannot be read or holds none of the four kinds.
bool DetectDocumentKind(const platform::fs::path& path, DocumentKind& kind, std::string& why);

}  // namespace jwwkit
