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

bool ParseArgs(const char* command, int argc, char** argv, int first, const ArgSpec& spec,
               Args& out) {
  bool options_done = false;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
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
  std::fprintf(stderr, "jwwkit %s: %s\n", command, what.c_str());
  return kExitUsage;
}

int FileError(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", file.c_str(), what.c_str());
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

bool DetectDocumentKind(const std::string& file, DocumentKind& kind, std::string& why) {
  kind = DocumentKind::kUnknown;
  const fs::path path = platform::PathFromUtf8(file);
  if (platform::IsDirectory(path)) {
    why = "is a folder";
    return false;
  }
  platform::InputFile in;
  if (!platform::IsFile(path) || !in.Open(path)) {
    why = platform::IsFile(path) ? "cannot open the file" : "no such file";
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

int CheckInOut(const char* command, const std::string& in, const std::string& out, bool force) {
  const fs::path in_path = platform::PathFromUtf8(in), out_path = platform::PathFromUtf8(out);
  if (!platform::IsFile(in_path))
    return FileError(in, platform::IsDirectory(in_path) ? "is a folder" : "no such file");
  if (platform::SameFile(in_path, out_path))
    return UsageError(command, "refusing to overwrite the input " + in);
  if (platform::IsDirectory(out_path)) return FileError(out, "is a folder");
  if (!force && platform::IsFile(out_path))
    return UsageError(command, out + " exists (use --force to replace it)");
  return kExitOk;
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
  d.SetFileOutOption(OutputTextOption(settings.cb2, d.MojiEncode));
  const int32_t ver = settings.out_version != 0 ? settings.out_version : d.Enthd.jwVer;
  if (!d.FileOut(ArgPath(out), ver)) {
    result.failed_at = ConversionStage::kWrite;
    result.error = d.LastError();
    return FileError(out, DescribeError(d.LastError()));
  }
  result.written = true;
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
  if (!d.FileOut(ArgPath(out))) {
    result.failed_at = ConversionStage::kWrite;
    return FileError(out, "cannot create the file");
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
