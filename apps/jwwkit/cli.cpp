#include "cli.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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

bool DetectDocumentKind(const std::string& file, DocumentKind& kind, std::string& why) {
  return jwwkit::DetectDocumentKind(platform::PathFromUtf8(file), kind, why);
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
  return FileError(out, DescribeError(result.error));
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
