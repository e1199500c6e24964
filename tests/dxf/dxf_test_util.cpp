/*
 * Helpers for tests of the DXF writer. Compact checks that every line ends in CR LF and turns the
 * text into one "code|value" row per group, adding "BAD LINE|…" rows for format errors in the same
 * output. SectionOf, TableOf, ObjectOf, the handle readers and HandSeedOf all work on that compact
 * form. Fill puts values into expected text. EzdxfAudit and EzdxfTexts run a Python audit script,
 * except on Windows, where they report it missing.
 */
#include "dxf/dxf_test_util.h"

#include <cstdio>
#include <sstream>

#include "support/test_support.h"

namespace jwwkit::test {

namespace {

// A code line must be at least three characters wide, right-aligned. "  5" needs exactly one digit
// after two blanks, and " 10" has exactly three characters. Without a leading blank the line needs
// three or more characters and must not start with '0', so "0" and "010" both fail.
bool CodeLineOk(std::string_view line) {
  if (line.size() < 3) return false;
  if (line[0] == ' ' && line[1] == ' ') return line.size() == 3 && line[2] >= '0' && line[2] <= '9';
  if (line[0] == ' ') return line.size() == 3;
  return line.size() >= 3 && line[0] != '0';
}

// Only leading blanks are removed, which turns a code like "  0" into "0".
std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ')
    s.remove_prefix(1);
  return std::string(s);
}

}  // namespace

// Lines without CR are reported and kept as they are, and a last line without LF is also kept and
// flagged. All CR rows therefore come before the pairs, while a code error comes right before its
// pair. With an odd line count, the last line is reported but not output.
std::string Compact(std::string_view dxf) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  std::string out;
  bool bad_end = false;
  while (pos < dxf.size()) {
    size_t e = dxf.find('\n', pos);
    if (e == std::string_view::npos) {
      lines.push_back(dxf.substr(pos));
      bad_end = true;
      break;
    }
    std::string_view line = dxf.substr(pos, e - pos);
    if (line.empty() || line.back() != '\r') {
      out += "BAD LINE|no CR before LF: " + std::string(line) + "\n";
    } else {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    pos = e + 1;
  }
  if (bad_end) out += "BAD LINE|last line without CR LF\n";
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (!CodeLineOk(lines[i])) out += "BAD LINE|code " + std::string(lines[i]) + "\n";
    out += Trim(lines[i]) + "|" + std::string(lines[i + 1]) + "\n";
  }
  if (lines.size() % 2 != 0) out += "BAD LINE|odd number of lines\n";
  return out;
}

// The 9 is the length of "0|ENDSEC\n", so the end row is included. With no ENDSEC the rest of the
// text is returned, and a missing section gives "".
std::string SectionOf(std::string_view dxf, std::string_view name) {
  const std::string all = Compact(dxf);
  const std::string head = "0|SECTION\n2|" + std::string(name) + "\n";
  const size_t a = all.find(head);
  if (a == std::string::npos) return {};
  const size_t b = all.find("0|ENDSEC\n", a);
  if (b == std::string::npos) return all.substr(a);
  return all.substr(a, b + 9 - a);
}

std::string TableOf(std::string_view dxf, std::string_view name) {
  const std::string all = SectionOf(dxf, "TABLES");
  const std::string head = "0|TABLE\n2|" + std::string(name) + "\n";
  const size_t a = all.find(head);
  if (a == std::string::npos) return {};
  // The 9 is the length of "0|ENDTAB\n".
  const size_t b = all.find("0|ENDTAB\n", a);
  return all.substr(a, b == std::string::npos ? std::string::npos : b + 9 - a);
}

std::string ObjectOf(std::string_view dxf, std::string_view type) {
  const std::string all = Compact(dxf);
  const std::string head = "0|" + std::string(type) + "\n";
  // The leading "\n" keeps a match at the start of a row with code exactly 0, so "10|LINE" never
  // matches. As a consequence the very first row cannot match.
  size_t a = all.find("\n" + head);
  if (a == std::string::npos) return {};
  ++a;
  // The search starts at the newline ending the head row, so the result runs up to and including
  // the newline before the next code-0 row. Only the first object of the type is returned.
  const size_t b = all.find("\n0|", a + head.size() - 1);
  return all.substr(a, b == std::string::npos ? std::string::npos : b + 1 - a);
}

namespace {

// The groups as (code, value) pairs.
std::vector<std::pair<int, std::string>> Pairs(std::string_view dxf) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream lines(Compact(dxf));
  for (std::string line; std::getline(lines, line);) {
    const size_t bar = line.find('|');
    // atoi returns 0 for "BAD LINE", so those rows appear as code-0 pairs.
    out.emplace_back(std::atoi(line.substr(0, bar).c_str()), line.substr(bar + 1));
  }
  return out;
}

}  // namespace

// (AC1009's dimension styles have an empty group 5 that is no handle.)
std::vector<unsigned long> HandlesOf(std::string_view dxf) {
  // Collects groups 5 and 105 as hexadecimal numbers. Rows inside the HEADER section are skipped:
  // the flag is set at "2|HEADER" and cleared at the next ENDSEC.
  std::vector<unsigned long> handles;
  bool header = false;
  for (const auto& [code, value] : Pairs(dxf)) {
    if (code == 2 && value == "HEADER") header = true;
    if (code == 0 && value == "ENDSEC") header = false;
    if (!header && (code == 5 || code == 105) && !value.empty())
      handles.push_back(std::stoul(value, nullptr, 16));
  }
  return handles;
}

std::string Hex(unsigned long handle) {
  char buf[24];
  // Writes uppercase hexadecimal without padding, so 255 becomes "FF".
  std::snprintf(buf, sizeof buf, "%lX", handle);
  return buf;
}

unsigned long HandSeedOf(std::string_view dxf) {
  const auto pairs = Pairs(dxf);
  // The handle seed is the value right after the "9|$HANDSEED" group, read as hexadecimal. The
  // result is 0 when the group is missing.
  for (size_t i = 0; i + 1 < pairs.size(); ++i)
    if (pairs[i].first == 9 && pairs[i].second == "$HANDSEED")
      return std::stoul(pairs[i + 1].second, nullptr, 16);
  return 0;
}

std::string Fill(std::string text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  for (const auto& [key, value] : values) {
    const std::string k = "{" + std::string(key) + "}";
    // The search resumes after the inserted value, so a value that contains its own placeholder is
    // not replaced again. Keys are taken in order, so a later key can still match text that an
    // earlier value inserted.
    for (size_t p = text.find(k); p != std::string::npos; p = text.find(k, p + value.size()))
      text.replace(p, k.size(), value);
  }
  return text;
}

#ifndef _WIN32
namespace {

fs::path AuditScript() {
  return fs::path(JWWKIT_SOURCE_DIR) / "tests" / "dxf" / "ezdxf_audit.py";
}

}  // namespace
#endif

EzdxfResult EzdxfAudit(const std::vector<fs::path>& files, std::string* out) {
#ifdef _WIN32
  // The oracle is a Linux program; the Linux build audits the same bytes.
  (void)files;
  (void)out;
  return EzdxfResult::kMissing;
#else
  std::vector<std::string> args{AuditScript().string()};
  for (const fs::path& f : files)
    args.push_back(f.string());
  std::string err;
  // Status 2 or 127 is taken to mean the script could not run. Only then is stderr not appended to
  // out; otherwise 0 means the audit found nothing and any other status means errors.
  const int status = RunProgram("/usr/bin/python3", args, {}, out, &err);
  if (status == 2 || status == 127) return EzdxfResult::kMissing;
  if (out) *out += err;
  return status == 0 ? EzdxfResult::kClean : EzdxfResult::kErrors;
#endif
}

EzdxfResult EzdxfTexts(const fs::path& file, std::vector<std::string>* texts) {
#ifdef _WIN32
  (void)file;
  (void)texts;
  return EzdxfResult::kMissing;
#else
  std::string out, err;
  // Each stdout line becomes one text. texts must not be null, and it is cleared only when the
  // script ran.
  const int status = RunProgram("/usr/bin/python3",
                                {AuditScript().string(), "--texts", file.string()}, {}, &out, &err);
  if (status == 2 || status == 127) return EzdxfResult::kMissing;
  texts->clear();
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    texts->push_back(line);
  return status == 0 ? EzdxfResult::kClean : EzdxfResult::kErrors;
#endif
}

}  // namespace jwwkit::test
