/*
 * Holds the plumbing shared by the jwwkit commands. It parses arguments against an ArgSpec and
 * prints one-line errors that return their exit codes. Print can be diverted per thread into a
 * MessageCapture so batches can reorder output. It also runs the input and output checks, detects
 * kinds and names, converts through the library, opens drawings with their images unpacked, and
 * escapes JSON. Every message goes through Print, so a thread that holds a MessageCapture keeps
 * all of it, including the errors of the checks.
 */
#include "cli.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/file_system.h"
#include "platform/run_folder.h"
#include "platform/text_codec.h"

namespace jwwkit::cli {

// Returns a copy of the value. When an option was given twice, this is the last one, because
// ParseArgs overwrites it.
std::optional<std::string> Args::Value(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

namespace {
// Per thread: each batch worker diverts only its own messages. Null means print straight away.
thread_local std::vector<CapturedMessage>* g_capture = nullptr;
}  // namespace

void Print(FILE* stream, const std::string& text) {
  if (g_capture) {
    g_capture->push_back({stream, text});
    return;
  }
  std::fputs(text.c_str(), stream);
}

// Saves the previous target so captures can nest; the destructor restores it.
MessageCapture::MessageCapture(std::vector<CapturedMessage>& into) : previous_(g_capture) {
  g_capture = &into;
}

MessageCapture::~MessageCapture() {
  g_capture = previous_;
}

// Walks argv from first. Prints the reason and returns false at the first empty argument, unknown
// option, flag given a value, or value option with nothing after it.
bool ParseArgs(const char* command, int argc, char** argv, int first, const ArgSpec& spec,
               Args& out) {
  bool options_done = false;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (a.empty()) {
      // No file has an empty name; a script's unset variable is the usual cause.
      UsageError(command, "an argument is empty");
      return false;
    }
    // "-" alone and anything not starting with '-' are positional, and so is everything after
    // "--". For example, "-- --force" gives the positional "--force".
    if (options_done || a.size() < 2 || a[0] != '-') {
      out.positional.push_back(std::move(a));
      continue;
    }
    if (a == "--") {
      options_done = true;
      continue;
    }
    std::string name = a, value;
    bool has_value = false;
    // Only long options split at '='. "-x=1" stays whole and is then unknown unless the spec names
    // it exactly.
    if (size_t eq = a.find('='); eq != std::string::npos && a.starts_with("--")) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      has_value = true;
    }
    if (spec.flags.count(name)) {
      if (has_value) {
        UsageError(command, "option '" + name + "' takes no value");
        return false;
      }
      // A flag given twice is stored once.
      out.flags.insert(name);
    } else if (spec.values.count(name)) {
      if (!has_value) {
        if (i + 1 >= argc) {
          UsageError(command, "option '" + name + "' needs a value");
          return false;
        }
        // The next argument is taken even if it starts with '-'. "--jobs --force" makes "--force"
        // the value of --jobs, which that option's own check then refuses.
        value = argv[++i];
      }
      out.values[name] = value;
    } else {
      UsageError(command, "unknown option '" + a + "' (see jwwkit " + command + " --help)");
      return false;
    }
  }
  return true;
}

// Returns the exit code so callers can write return UsageError(...).
int UsageError(const char* command, const std::string& what) {
  Print(stderr, std::string("jwwkit ") + command + ": " + what + "\n");
  return kExitUsage;
}

int FileError(const std::string& file, const std::string& what) {
  Print(stderr, file + ": " + what + "\n");
  return kExitFile;
}

// detail is preferred over message, and "failed" is used when both are empty. For example, detail
// "bad header" with offset 120 gives "bad header at byte 120".
std::string DescribeError(const DocumentError& e) {
  std::string s = e.detail.empty() ? e.message : e.detail;
  if (s.empty()) s = "failed";
  if (e.has_offset) s += " at byte " + std::to_string(e.offset);
  return s;
}

bool DetectDocumentKind(const std::string& file, DocumentKind& kind, std::string& why) {
  return jwwkit::DetectDocumentKind(platform::PathFromUtf8(file), kind, why);
}

UString ArgPath(const std::string& arg) {
  return platform::PathToU16(platform::PathFromUtf8(arg));
}

// Leaves cb2 unchanged when the text is none of the three words.
bool ParseEncoding(const std::string& text, int32_t& cb2) {
  if (text == "keep")
    cb2 = 0;
  else if (text == "ansi")
    cb2 = 1;
  else if (text == "utf16")
    cb2 = 2;
  else
    return false;
  return true;
}

// Only a regular file passes. Otherwise the reason text comes from a kind detection run only for
// its message; its return value is ignored.
int CheckInput(const std::string& in) {
  DocumentKind kind;
  std::string why;
  if (platform::TypeOf(platform::PathFromUtf8(in)) == platform::PathType::kFile) return kExitOk;
  DetectDocumentKind(in, kind, why);  // says why it is not a file to read
  return FileError(in, why);
}

// Checks run in order: input, then whether OUT is IN, then output. The first problem ends the
// check with its own message.
int CheckInOut(const char* command, const std::string& in, const std::string& out, bool force) {
  if (int rc = CheckInput(in); rc != kExitOk) return rc;
  const fs::path in_path = platform::PathFromUtf8(in), out_path = platform::PathFromUtf8(out);
  if (platform::SameFile(in_path, out_path))
    return UsageError(command, "refusing to overwrite the input " + in);
  return CheckOutput(command, out, force);
}

int CheckOutput(const char* command, const std::string& out, bool force) {
  switch (platform::TypeOf(platform::PathFromUtf8(out))) {
    case platform::PathType::kNone:
      break;
    case platform::PathType::kFile:
      // Only a regular file can be replaced, and only with --force.
      if (!force) return UsageError(command, out + " exists (use --force to replace it)");
      break;
    case platform::PathType::kDirectory:
      return UsageError(command, out + " is a folder, not a file to write");
    case platform::PathType::kOther:
      // Replacing it would put a file in place of a device or pipe, even as root.
      return UsageError(command, out +
                                     " exists and is not a regular file (a device, a pipe or a "
                                     "link to nothing): refusing to replace it, even with --force");
  }
  return kExitOk;
}

DocumentKind DocumentKindOfName(const std::string& file) {
  // Only ASCII A to Z are lowered, so "Plan.JWW" is compared as ".jww" against each kind's
  // extension.
  std::string ext = platform::PathToUtf8(platform::PathFromUtf8(file).extension());
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (DocumentKind k :
       {DocumentKind::kJww, DocumentKind::kJws, DocumentKind::kJwc, DocumentKind::kJwk})
    if (ext == DocumentKindExtension(k)) return k;
  return DocumentKind::kUnknown;
}

void WarnIfExtensionDiffers(const std::string& out, DocumentKind kind) {
  // An unknown kind never warns.
  if (kind == DocumentKind::kUnknown || DocumentKindOfName(out) == kind) return;
  Print(stderr, "warning: " + out + " holds a " + DocumentKindDescription(kind) +
                    " but its name does not end in " + DocumentKindExtension(kind) +
                    " (programs that go by the name will not read it)\n");
}

void ReportUnreferencedBlocks(const UnreferencedBlocks& u, bool kept, bool dry_run,
                              bool offer_keep) {
  // Nothing is printed when no definitions were left out, or when they were kept.
  if (u.definitions == 0 || kept) return;
  Print(stdout, std::string(dry_run ? "would leave out " : "left out ") +
                    std::to_string(u.definitions) + " block definition" +
                    (u.definitions == 1 ? "" : "s") + " that no insert uses (" +
                    std::to_string(u.entities) + " entit" + (u.entities == 1 ? "y" : "ies") +
                    (offer_keep ? "; --keep-unreferenced-blocks writes them)\n" : ")\n"));
}

// A failure while reading or unpacking images is reported against IN; a failure while writing is
// reported against OUT.
int ConvertDocumentFile(DocumentKind kind, const std::string& in, const std::string& out,
                        const ConversionSettings& settings, ConversionResult& result) {
  result = jwwkit::ConvertDocumentFile(kind, ArgPath(in), ArgPath(out), settings,
                                       platform::PathToU16(platform::SystemTempDirectory()));
  switch (result.failed_at) {
    case ConversionStage::kNone:
      return kExitOk;
    case ConversionStage::kRead:
    case ConversionStage::kImages:
      return FileError(in, DescribeError(result.error));
    case ConversionStage::kWrite:
      break;
  }
  // kWrite lands here, and so does any stage the switch does not name.
  return FileError(out, DescribeError(result.error));
}

int WithJwwDrawing(const std::string& in, const std::function<int(const TJwwData&)>& use) {
  TJwwData d;
  RunImageFolder folder;
  d.BindImageExp = true;
  d.BindImageExr = true;
  // When the run folder cannot be created, image export is turned off; the drawing is still read.
  if (folder.Create(platform::PathToU16(platform::SystemTempDirectory())))
    d.BindImageFolder = folder.Path();
  else
    d.BindImageExp = false;  // no folder: the drawing is still read, without its pictures
  const bool ok = d.FileIn(ArgPath(in));
  int rc = kExitOk;
  // use runs only on a good read. The image cleanup below runs either way, before the result is
  // returned.
  if (ok) {
    d.BindImageExplode();
    rc = use(d);
  }
  d.BindImageDeleteGzFile();
  d.BindImageDeleteNonGzFile();
  d.BindImageInit();
  if (!ok) return FileError(in, DescribeError(d.LastError()));
  return rc;
}

std::string JsonString(UStringView text) {
  std::string out = "\"";
  const std::string utf8 = platform::Utf16ToUtf8(text);
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Goes through UTF-16 so both overloads share one escaping path.
std::string JsonString(const std::string& utf8) {
  return JsonString(platform::Utf8ToUtf16(utf8));
}

std::string JsonNumber(double v) {
  // JSON has no infinities or NaN.
  if (!std::isfinite(v)) return "null";
  char buf[40];
  // to_chars with no format gives the shortest text that reads back the same double: 0.1 gives
  // "0.1" and 100.0 gives "100".
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace jwwkit::cli
