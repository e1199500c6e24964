#include "driver/ref_list.h"

#include <algorithm>
#include <string>

#include "common/live_count.h"
#include "driver/shared_values.h"
#include "platform/case_map.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace jwwkit {

namespace {

bool IsPathDelim(char16_t c) {
  return c == u'\\' || c == u'/';
}

UString Trim(UStringView s) {
  size_t begin = 0, end = s.size();
  while (begin < end && s[begin] <= u' ')
    ++begin;
  while (end > begin && s[end - 1] <= u' ')
    --end;
  return UString(s.substr(begin, end - begin));
}

// Position after the last path separator or drive colon; 0 for a bare name.
size_t FileNameStart(UStringView path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsPathDelim(path[i - 1]) || path[i - 1] == u':') return i;
  }
  return 0;
}

// The folder part of a drawing's path with its separator; empty for a bare
// name, which then resolves against the current folder as the name itself did.
UString FolderOf(UStringView path) {
  size_t i = path.size();
  while (i > 0 && !IsPathDelim(path[i - 1]))
    --i;
  return UString(path.substr(0, i));
}

UString WithPathDelim(UStringView folder) {
  UString s(folder);
  if (!s.empty() && !IsPathDelim(s.back())) s += platform::NativePathDelim();
  return s;
}

// A code page 932 text file as text; false if it cannot be read.
bool ReadText(const UString& path, std::u16string& text) {
  std::string bytes;
  if (!platform::ReadWholeFile(platform::PathFromU16(path), bytes)) return false;
  text = platform::Cp932ToUtf16(bytes);
  return true;
}

// Calls fn for each line until it answers false. A line ends at a line feed;
// a carriage return before it is not part of the line.
template <typename Fn>
void ForEachLine(UStringView text, Fn&& fn) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(u'\n', pos);
    const size_t next = end == UStringView::npos ? text.size() : end + 1;
    if (end == UStringView::npos) end = text.size();
    UStringView line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    if (!fn(line)) return;
    pos = next;
  }
}

bool IsFileAt(const UString& path) {
  return platform::IsFile(platform::PathFromU16(path));
}

bool IsValidName(UStringView name) {
  if (name.size() < 2 || name.substr(0, 2) != u"%%") return false;
  for (char16_t c : name) {
    if (c <= u' ' || c == u'\u3000') return false;
  }
  return true;
}

}  // namespace

void GetRefFileName(UStringView app_path) {
  const UString jwf = WithPathDelim(app_path) + u"Jw_win.jwf";
  if (!IsFileAt(jwf)) return;
  UString text;
  if (!ReadText(jwf, text)) return;
  ForEachLine(text, [](UStringView raw) {
    const UString line = Trim(platform::ToUpperLocale(raw));
    const UStringView view(line);
    if (view.starts_with(u"END")) return false;
    for (UStringView key : {UStringView(u"REF_FILE ="), UStringView(u"REF_FILE=")}) {
      if (view.starts_with(key)) {
        Shared().RefFileName = Trim(view.substr(key.size()));
        return false;
      }
    }
    return true;
  });
}

void RefFileOpen(UStringView app_path) {
  SharedValues& shared = Shared();
  if (shared.RefFileName.empty()) return;
  const UStringView ref(shared.RefFileName);
  const size_t name_start = FileNameStart(ref);
  UString folder(ref.substr(0, name_start));
  if (folder.empty()) {
    const UString& drawing = shared.CurrentDrawingInfo.DrawInfoFileName;
    folder = drawing.empty() ? WithPathDelim(app_path) : FolderOf(drawing);
  }
  // The name comes upper-cased from Jw_win.jwf; find the file whatever its case.
  const UString path = platform::PathToU16(platform::FindFileIgnoringCase(
      platform::PathFromU16(folder + UString(ref.substr(name_start)))));

  RefListClear();
  if (!IsFileAt(path)) return;
  UString text;
  if (!ReadText(path, text)) return;
  ForEachLine(text, [&shared](UStringView line) {
    const size_t tab = line.find(u'\t');
    if (tab == UStringView::npos) return true;
    const UStringView name = line.substr(0, tab);
    if (!IsValidName(name)) return true;
    UString value;
    value.reserve(line.size() - tab - 1);
    for (char16_t c : line.substr(tab + 1)) {
      if (c >= u' ') value += c;
    }
    shared.RefList.push_back({UString(name), std::move(value)});
    shared.RefListN = static_cast<int32_t>(shared.RefList.size());
    return true;
  });
}

void RefListClear() {
  Shared().RefList.clear();
  Shared().RefListN = 0;
}

const UString* RefListFind(UStringView name) {
  const SharedValues& shared = Shared();
  for (const TStr2List& pair : LiveSpan(shared.RefList, shared.RefListN))
    if (pair.s1 == name) return &pair.s2;
  return nullptr;
}

}  // namespace jwwkit
