#include "cli.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "platform/file_system.h"
#include "platform/run_folder.h"
#include "platform/text_codec.h"

namespace jwwkit::cli {

std::optional<std::string> Args::Value(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

namespace {
thread_local std::vector<CapturedMessage>* g_capture = nullptr;
}  // namespace

void Print(FILE* stream, const std::string& text) {
  if (g_capture) {
    g_capture->push_back({stream, text});
    return;
  }
  std::fputs(text.c_str(), stream);
}

MessageCapture::MessageCapture(std::vector<CapturedMessage>& into) : previous_(g_capture) {
  g_capture = &into;
}

MessageCapture::~MessageCapture() {
  g_capture = previous_;
}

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
      out.flags.insert(name);
    } else if (spec.values.count(name)) {
      if (!has_value) {
        if (i + 1 >= argc) {
          UsageError(command, "option '" + name + "' needs a value");
          return false;
        }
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

int UsageError(const char* command, const std::string& what) {
  Print(stderr, std::string("jwwkit ") + command + ": " + what + "\n");
  return kExitUsage;
}

int FileError(const std::string& file, const std::string& what) {
  Print(stderr, file + ": " + what + "\n");
  return kExitFile;
}

std::string DescribeError(const DocumentError& e) {
  std::string s = e.detail.empty() ? e.message : e.detail;
  if (s.empty()) s = "failed";
  if (e.has_offset) s += " at byte " + std::to_string(e.offset);
  return s;
}

const char* DocumentKindName(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kJww:
      return "JWW";
    case DocumentKind::kJws:
      return "JWS";
    case DocumentKind::kJwc:
      return "JWC";
    case DocumentKind::kJwk:
      return "JWK";
    case DocumentKind::kUnknown:
      break;
  }
  return "unknown";
}

const char* DocumentKindDescription(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kJww:
      return "JWW drawing";
    case DocumentKind::kJws:
      return "JWS figure";
    case DocumentKind::kJwc:
      return "JWC drawing";
    case DocumentKind::kJwk:
      return "JWK symbol";
    case DocumentKind::kUnknown:
      break;
  }
  return "unknown file";
}

namespace {

// Why a path that is not a regular file cannot be read, or empty.
std::string NotAFile(platform::PathType type) {
  switch (type) {
    case platform::PathType::kNone:
      return "no such file";
    case platform::PathType::kDirectory:
      return "is a folder";
    case platform::PathType::kOther:
      return "not a regular file (a device, a pipe or a link to nothing)";
    case platform::PathType::kFile:
      break;
  }
  return std::string();
}

}  // namespace

bool DetectDocumentKind(const std::string& file, DocumentKind& kind, std::string& why) {
  kind = DocumentKind::kUnknown;
  const fs::path path = platform::PathFromUtf8(file);
  why = NotAFile(platform::TypeOf(path));
  if (!why.empty()) return false;
  platform::InputFile in;
  if (!in.Open(path)) {
    why = "cannot open the file";
    return false;
  }
  char head[8] = {};
  size_t got = 0;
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

UString ArgPath(const std::string& arg) {
  return platform::PathToU16(platform::PathFromUtf8(arg));
}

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

int CheckInput(const std::string& in) {
  const std::string why = NotAFile(platform::TypeOf(platform::PathFromUtf8(in)));
  return why.empty() ? kExitOk : FileError(in, why);
}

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

const char* DocumentKindExtension(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kJww:
      return ".jww";
    case DocumentKind::kJws:
      return ".jws";
    case DocumentKind::kJwc:
      return ".jwc";
    case DocumentKind::kJwk:
      return ".jwk";
    case DocumentKind::kUnknown:
      break;
  }
  return "";
}

void WarnIfExtensionDiffers(const std::string& out, DocumentKind kind) {
  const std::string want = DocumentKindExtension(kind);
  std::string ext = platform::PathFromUtf8(out).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (want.empty() || ext == want) return;
  Print(stderr, "warning: " + out + " holds a " + DocumentKindDescription(kind) +
                    " but its name does not end in " + want +
                    " (programs that go by the name will not read it)\n");
}

void ReportUnreferencedBlocks(const UnreferencedBlocks& u, bool kept, bool dry_run,
                              bool offer_keep) {
  if (u.definitions == 0 || kept) return;
  Print(stdout, std::string(dry_run ? "would leave out " : "left out ") +
                    std::to_string(u.definitions) + " block definition" +
                    (u.definitions == 1 ? "" : "s") + " that no insert uses (" +
                    std::to_string(u.entities) + " entit" + (u.entities == 1 ? "y" : "ies") +
                    (offer_keep ? "; --keep-unreferenced-blocks writes them)\n" : ")\n"));
}

int ConvertJwwFile(const std::string& in, const std::string& out,
                   const ConversionSettings& settings, ConversionResult& result) {
  TJwwData d;
  d.BindImageExp = true;
  d.BindImageExr = true;
  d.BindImageFolder = platform::PathToU16(platform::SystemTempDirectory());
  result = ConvertDrawingFile(d, ArgPath(in), ArgPath(out), settings);
  switch (result.failed_at) {
    case ConversionStage::kNone:
      return kExitOk;
    case ConversionStage::kRead:
    case ConversionStage::kImages:
      return FileError(in, DescribeError(result.error));
    case ConversionStage::kWrite:
      break;
  }
  return FileError(out, DescribeError(result.error));
}

int ConvertJwsFile(const std::string& in, const std::string& out,
                   const ConversionSettings& settings, ConversionResult& result) {
  result = {};
  TJwsData d;
  if (!d.FileIn(ArgPath(in))) {
    result.failed_at = ConversionStage::kRead;
    result.error = d.LastError();
    return FileError(in, DescribeError(d.LastError()));
  }
  result.version_read = d.Enthd.jwVer;
  if (settings.remove_points) result.removed = Proc2a(d, settings.rg1, settings.rg2);
  d.MakeBlockTree();
  result.unreferenced = CountUnreferencedBlocks(d);
  d.KeepUnreferencedBlocks = settings.keep_unreferenced_blocks;
  d.SetFileOutOption(OutputTextOption(settings.cb2, d.MojiEncode));
  const int32_t ver = settings.out_version != 0 ? settings.out_version : d.Enthd.jwVer;
  std::string bytes;
  if (settings.dry_run ? !d.FileOutToBuffer(bytes, ver) : !d.FileOut(ArgPath(out), ver)) {
    result.failed_at = ConversionStage::kWrite;
    result.error = d.LastError();
    return FileError(out, DescribeError(d.LastError()));
  }
  result.written = !settings.dry_run;
  result.version_written = TJwsData::OutputVersion(ver);
  return kExitOk;
}

namespace {

// Reads, removes and writes one fixed-format document (TJwcData or TJwkData).
template <typename Doc>
int ConvertFixed(const std::string& in, const std::string& out, const ConversionSettings& settings,
                 ConversionResult& result, const char* format) {
  result = {};
  Doc d;
  if (!d.FileIn(ArgPath(in))) {
    result.failed_at = ConversionStage::kRead;
    result.error = d.LastError();
    return FileError(in, DescribeError(d.LastError()));
  }
  // Without a temporary mark only "every point, the drawing too" removes any;
  // there are no block definitions.
  if (settings.remove_points && settings.rg1 == 1 && settings.rg2 == 1) {
    result.removed.drawing = d.tenN;
    d.RemoveAllPoints();
  }
  // The memory form tells what the format cannot hold apart from a failed write.
  std::string probe;
  if (!d.WriteBytes(probe)) {
    result.failed_at = ConversionStage::kWrite;
    return FileError(
        out, std::string("cannot be written: the texts do not fit the ") + format + " format");
  }
  if (settings.dry_run) return kExitOk;
  if (!d.FileOut(ArgPath(out))) {
    result.failed_at = ConversionStage::kWrite;
    return FileError(out, DescribeError(d.LastError()));
  }
  result.written = true;
  return kExitOk;
}

}  // namespace

int ConvertFixedFormatFile(DocumentKind kind, const std::string& in, const std::string& out,
                           const ConversionSettings& settings, ConversionResult& result) {
  if (kind == DocumentKind::kJwc) return ConvertFixed<TJwcData>(in, out, settings, result, "JWC");
  return ConvertFixed<TJwkData>(in, out, settings, result, "JWK");
}

int ConvertDocumentFile(DocumentKind kind, const std::string& in, const std::string& out,
                        const ConversionSettings& settings, ConversionResult& result) {
  switch (kind) {
    case DocumentKind::kJww:
      return ConvertJwwFile(in, out, settings, result);
    case DocumentKind::kJws:
      return ConvertJwsFile(in, out, settings, result);
    case DocumentKind::kJwc:
    case DocumentKind::kJwk:
      return ConvertFixedFormatFile(kind, in, out, settings, result);
    case DocumentKind::kUnknown:
      break;
  }
  return FileError(in, "not a drawing jwwkit can read");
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

std::string JsonString(const std::string& utf8) {
  return JsonString(platform::Utf8ToUtf16(utf8));
}

std::string JsonNumber(double v) {
  // JSON has no infinities or NaN.
  if (!std::isfinite(v)) return "null";
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace jwwkit::cli
