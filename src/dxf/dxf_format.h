// The text form of DXF files: real numbers, code and value lines, and names and
// texts in the version's encoding. Lines end with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/types.h"

namespace jwwkit {

class ByteWriter;

// A real number: 15 significant digits, no trailing zeros, at least one decimal
// ("10.0", "0.5", "1.0E-10", "2.0E20"); fixed notation from 1.0E-5 up to 15
// digits before the point, below 1 rounded to 14 decimals; a magnitude of at most
// 1.0E-14 is "0.0". A value that is not finite gives "0.0" as well: no DXF reader
// reads "nan" (the writers leave such entities out before they come here).
inline constexpr size_t kFormatRealMax = 32;
size_t FormatReal(double v, char* buf);  // buf holds kFormatRealMax chars
std::string FormatReal(double v);

enum class DxfTextForm {
  kCp932,  // code page 932; characters it lacks as \U+XXXX
  kUtf8,
};

// Appends the bytes of a name or text. Characters that cannot stand on a value
// line (control characters) or in the code page are written as the DXF escape
// \U+XXXX, which DXF readers turn back into the character; a character beyond
// U+FFFF as the escapes of its two surrogates.
void AppendDxfText(std::string& out, UStringView s, DxfTextForm form);

// The code lines of codes 0 to 999: right-aligned in three characters, CR LF.
struct DxfCodeLines {
  char line[1000][8];
  constexpr DxfCodeLines() : line() {
    for (int c = 0; c < 1000; ++c) {
      line[c][0] = c < 100 ? ' ' : static_cast<char>('0' + c / 100);
      line[c][1] = c < 10 ? ' ' : static_cast<char>('0' + c / 10 % 10);
      line[c][2] = static_cast<char>('0' + c % 10);
      line[c][3] = '\r';
      line[c][4] = '\n';
    }
  }
};
inline constexpr DxfCodeLines kDxfCodeLines{};

// Groups: a code line and a value line. Short groups are formatted straight
// into a window of the output's buffer, handed back when the window is full,
// before a long value, on Sync and when the writer goes away: read the output
// only after one of these.
class DxfGroupWriter {
 public:
  explicit DxfGroupWriter(ByteWriter& out) : out_(out) {}
  ~DxfGroupWriter() { Sync(); }
  DxfGroupWriter(const DxfGroupWriter&) = delete;
  DxfGroupWriter& operator=(const DxfGroupWriter&) = delete;

  // Hands the bytes of the window to the output.
  void Sync();

  void Str(int code, std::string_view value) {  // bytes as they are
    if (value.size() > kShortLine - 12) return LongLine(code, value);
    char* o = Begin(code);
    std::memcpy(o, value.data(), value.size());
    End(o + value.size());
  }
  void Int(int code, int32_t v);    // "%6d"
  void Int9(int code, int32_t v);   // "%9d"
  void Plain(int code, int64_t v);  // plain decimal
  void Real(int code, double v) {
    char* o = Begin(code);
    End(o + FormatReal(v, o));
  }
  void Hex(int code, uint64_t handle);  // upper-case hexadecimal
  void Point(int code, double x, double y, double z) {
    Real(code, x);
    Real(code + 10, y);
    if (z == 0) {  // nearly always: a plane drawing
      char* o = Begin(code + 20);
      std::memcpy(o, "0.0", 3);
      End(o + 3);
    } else {
      Real(code + 20, z);
    }
  }
  void Point2(int code, double x, double y) {
    Real(code, x);
    Real(code + 10, y);
  }

 private:
  void LongLine(int code, std::string_view value);
  // A short group is formatted straight into the output: the code line, then
  // the value that the caller writes at the returned place, then End.
  static constexpr size_t kShortLine = 96;
  static constexpr size_t kWindow = 4096;
  char* Begin(int code) {
    if (static_cast<size_t>(end_ - cur_) < kShortLine) Refill();
    if (code >= 0 && code < 1000) {
      std::memcpy(cur_, kDxfCodeLines.line[code], 8);
      return cur_ + 5;
    }
    return BeginOther(code);
  }
  char* BeginOther(int code);
  void End(char* o) {
    o[0] = '\r';
    o[1] = '\n';
    cur_ = o + 2;
  }
  void Refill();
  ByteWriter& out_;
  // The window: [base_, end_) of the output's buffer, written up to cur_.
  char* base_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace jwwkit
