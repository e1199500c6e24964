// What the jwwkit commands share: argument parsing, exit codes, one-line error
// messages, the kind of document a file holds, and JSON output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/types.h"
#include "formats/conversion.h"
#include "formats/document_kind.h"
#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "jww/jww_data.h"

namespace jwwkit::cli {

namespace fs = std::filesystem;

// Exit codes scripts can rely on.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFile = 1;   // a file could not be read or written
inline constexpr int kExitUsage = 2;  // the command line is wrong

// A command's arguments after its name. Options are "--name" or "--name value"
// ("--name=value" too); "--" ends the options.
struct Args {
  std::vector<std::string> positional;
  std::set<std::string> flags;
  std::map<std::string, std::string> values;
  bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
  std::optional<std::string> Value(const std::string& name) const;
};

struct ArgSpec {
  std::set<std::string> flags;   // options without a value
  std::set<std::string> values;  // options that take a value
};

// Parses argv[first..argc); on a wrong option prints the reason and returns false.
bool ParseArgs(const char* command, int argc, char** argv, int first, const ArgSpec& spec,
               Args& out);

// Prints text on stdout or stderr, or, while the thread collects its messages
// (MessageCapture), keeps it so that a batch can print each file's messages in
// input order.
void Print(FILE* stream, const std::string& text);
struct CapturedMessage {
  FILE* stream;
  std::string text;
};
class MessageCapture {
 public:
  explicit MessageCapture(std::vector<CapturedMessage>& into);
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

 private:
  std::vector<CapturedMessage>* previous_;
};

// "jwwkit COMMAND: what" on stderr; returns kExitUsage.
int UsageError(const char* command, const std::string& what);
// "FILE: what" on stderr; returns kExitFile.
int FileError(const std::string& file, const std::string& what);
// The document's failure in words: "unknown entity class at byte 81234".
std::string DescribeError(const DocumentError& e);

// The kind of `file` (a name as given, UTF-8); false (with the reason) when it
// cannot be read or holds none of the four kinds.
bool DetectDocumentKind(const std::string& file, DocumentKind& kind, std::string& why);

// Path from a command-line argument (UTF-8 here) as the library's text.
UString ArgPath(const std::string& arg);

// --encoding keep|ansi|utf16 as the launcher's cb2 (0, 1, 2); false if unknown.
bool ParseEncoding(const std::string& text, int32_t& cb2);

// Common checks of a command that reads IN and writes OUT: IN is a regular
// file, OUT is not IN and does not exist unless forced; an OUT that exists but
// is not a regular file (a device, a pipe, a link to nothing, a folder) is never
// replaced. Returns kExitOk or the exit code after printing why.
int CheckInOut(const char* command, const std::string& in, const std::string& out, bool force);
// The input half of it: kExitOk, or kExitFile after "IN: why".
int CheckInput(const std::string& in);
// The output half: OUT is free, or a regular file and forced.
int CheckOutput(const char* command, const std::string& out, bool force);

// The kind a file's extension names (any letter case), or kUnknown.
DocumentKind DocumentKindOfName(const std::string& file);
// Warns on stderr when OUT's extension does not name the kind written into it:
// Jw_cad, and the launcher, go by the name.
void WarnIfExtensionDiffers(const std::string& out, DocumentKind kind);
// Says how many block definitions no insert reaches were left out (nothing
// when none were, or when they were kept); offer_keep names the option that keeps them.
void ReportUnreferencedBlocks(const UnreferencedBlocks& u, bool kept, bool dry_run,
                              bool offer_keep = true);

// Reads IN, converts it as the settings say and as its kind wants, and writes
// OUT; a drawing's embedded images pass through a folder of this run in the
// system's temporary folder. On a failure prints why ("IN: unknown entity
// class at byte 81234") and nothing is written. Returns the exit code.
int ConvertDocumentFile(DocumentKind kind, const std::string& in, const std::string& out,
                        const ConversionSettings& settings, ConversionResult& result);

// Reads IN as a JWW drawing with its embedded images unpacked into a folder of
// this run, hands it to use, and deletes the images again. Returns use's exit
// code, or kExitFile after "IN: why" when IN cannot be read whole.
int WithJwwDrawing(const std::string& in, const std::function<int(const TJwwData&)>& use);

// Reads IN as a document of type Doc, which has no images to unpack, and hands
// it to use; kExitFile after "IN: why" when it cannot be read whole.
template <class Doc, class Use>
int WithPlainDocument(const std::string& in, Use& use) {
  Doc d;
  if (!d.FileIn(ArgPath(in))) return FileError(in, DescribeError(d.LastError()));
  return use(std::as_const(d));
}

// Reads IN as a document of the kind and hands it to use, a generic callable
// taking the document (const TJwwData&, const TJwsData&, ...); a drawing comes
// with its images (WithJwwDrawing). Returns use's exit code, or kExitFile after
// saying why IN cannot be read.
template <class Use>
int WithDocument(DocumentKind kind, const std::string& in, Use&& use) {
  switch (kind) {
    case DocumentKind::kJww:
      return WithJwwDrawing(in, [&](const TJwwData& d) { return use(d); });
    case DocumentKind::kJws:
      return WithPlainDocument<TJwsData>(in, use);
    case DocumentKind::kJwc:
      return WithPlainDocument<TJwcData>(in, use);
    case DocumentKind::kJwk:
      return WithPlainDocument<TJwkData>(in, use);
    case DocumentKind::kUnknown:
      break;
  }
  return FileError(in, "not a drawing jwwkit can read");
}

// JSON output: strings escaped, doubles in the shortest form that reads back
// the same value.
std::string JsonString(UStringView text);
std::string JsonString(const std::string& utf8);
std::string JsonNumber(double v);

}  // namespace jwwkit::cli
