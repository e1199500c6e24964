#include "platform/text_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <memory>
#include <stdexcept>

#include "platform/ascii.h"
#include "platform/cp932.h"

namespace jwwkit::platform {
namespace {

struct ConverterDeleter {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterDeleter>;

// "?" for every character without a mapping, as Windows writes it. ICU's own
// substitution would drop the invisible ones (soft hyphen, zero-width space).
void WriteQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                       UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
  *err = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, "?", 1, 0, err);
}

// Microsoft's table ("cp932" would select an IBM one) with the given answer to
// a character without a mapping.
ConverterPtr OpenCp932(UConverterFromUCallback on_missing) {
  UErrorCode err = U_ZERO_ERROR;
  ConverterPtr c(ucnv_open("windows-31j", &err));
  if (U_FAILURE(err) || !c) throw std::runtime_error("ICU converter windows-31j missing");
  err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(c.get(), on_missing, nullptr, nullptr, nullptr, &err);
  ucnv_setFallback(c.get(), false);
  return c;
}

// One converter per thread: ICU converters keep state and are not thread-safe.
UConverter* Cp932Converter() {
  thread_local ConverterPtr conv = OpenCp932(WriteQuestionMark);
  return conv.get();
}

// A second converter that stops at the first character without a mapping.
UConverter* Cp932ExactConverter() {
  thread_local ConverterPtr conv = OpenCp932(UCNV_FROM_U_CALLBACK_STOP);
  return conv.get();
}

// Converts complete characters from 0x80 up (a trail byte may be below 0x80).
void DecodeWithIcu(std::string_view bytes, UString& out) {
  UConverter* conv = Cp932Converter();
  ucnv_reset(conv);
  const size_t start = out.size();
  out.resize(start + bytes.size() + 1);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data() + start),
                            static_cast<int32_t>(bytes.size() + 1), bytes.data(),
                            static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err)) n = 0;
  out.resize(start + static_cast<size_t>(n));
  // ICU marks undecodable bytes with U+FFFD or U+001A; Windows gives the middle dot.
  for (size_t i = start; i < out.size(); ++i)
    if (out[i] == 0xFFFD || out[i] == 0x1A) out[i] = 0x30FB;
}

// Appends the code page 932 form of characters from U+0080 up; false when conv
// refuses one.
bool EncodeWithIcu(UStringView run, UConverter* conv, std::string& out) {
  ucnv_reset(conv);
  const size_t at = out.size();
  out.resize(at + run.size() * 2 + 2);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(conv, out.data() + at, static_cast<int32_t>(run.size() * 2 + 2),
                              reinterpret_cast<const UChar*>(run.data()),
                              static_cast<int32_t>(run.size()), &err);
  if (U_FAILURE(err)) return false;
  out.resize(at + static_cast<size_t>(n));
  return true;
}

// What the system answered for each character, kept for the whole process.
constinit cp932::CharMemo kept_decodes;
constinit cp932::CharMemo kept_encodes;

}  // namespace

// ICU's table swaps 0x1A, 0x1C and 0x7F and lacks Windows' lone-byte
// mappings: those never reach it.
UString Cp932ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
  return cp932::Decode(bytes, DecodeWithIcu, &kept_decodes);
}

std::string Utf16ToCp932(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  std::string out;
  if (!cp932::Encode(
          text, false, out,
          [](UStringView run, std::string& to) { return EncodeWithIcu(run, Cp932Converter(), to); },
          &kept_encodes))
    return std::string();
  return out;
}

bool Utf16ToCp932Exact(UStringView text, std::string& out) {
  out.clear();
  return cp932::Encode(text, true, out, [](UStringView run, std::string& to) {
    return EncodeWithIcu(run, Cp932ExactConverter(), to);
  });
}

UString Utf8ToUtf16(std::string_view bytes) {
  if (IsAscii(bytes)) return UString(bytes.begin(), bytes.end());
  UString out(bytes.size() + 1, u'\0');
  int32_t n = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &n,
                       bytes.data(), static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &err);
  if (U_FAILURE(err)) return UString();
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Utf16ToUtf8(UStringView text) {
  if (IsAscii(text)) return std::string(text.begin(), text.end());
  std::string out(text.size() * 3 + 1, '\0');
  int32_t n = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n,
                     reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                     0xFFFD, nullptr, &err);
  if (U_FAILURE(err)) return std::string();
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace jwwkit::platform
