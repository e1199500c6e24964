/*
 * Splits an image reference text into a path and up to nine numeric fields. The outputs keep their
 * defaults when the text lacks the prefix or a comma after the path.
 */
#include "common/image_ref.h"

#include "common/numbers.h"

namespace jwwkit {

bool ImageRefParse(UStringView s, UString& path, double& d1, double& d2, double& d3, double& d4,
                   double& d5, double& d6, int32_t& i1, int32_t& i2, int32_t& i3) {
  path.clear();
  d1 = d2 = d3 = d4 = 0.0;
  d5 = 1.0;
  d6 = 0.0;
  i1 = i2 = i3 = -1;
  constexpr UStringView kPrefix = u"^@BM";
  if (s.substr(0, kPrefix.size()) != kPrefix) return true;
  const size_t comma = s.find(u',');
  if (comma == UStringView::npos) return true;
  path = UString(s.substr(kPrefix.size(), comma - kPrefix.size()));

  double* const reals[] = {&d1, &d2, &d3, &d4, &d5, &d6};
  int32_t* const ints[] = {&i1, &i2, &i3};
  UStringView rest = s.substr(comma + 1);
  size_t fields = 0;
  for (;;) {
    const size_t next = rest.find(u',');
    const UStringView field = rest.substr(0, next);
    // Fields after the ninth are counted but stored nowhere.
    if (fields < 6) {
      *reals[fields] = StrToFloatZ(field);
    } else if (fields < 9) {
      *ints[fields - 6] = StrToIntZ(field);
    }
    ++fields;
    if (next == UStringView::npos) break;
    rest = rest.substr(next + 1);
  }
  bool ok = true;
  // For example, "^@BMa.bmp,5" gives d1 = d2 = 5. Two fields keep their own values. Three or more
  // make the result false, although all of them are still stored.
  if (fields == 1) {
    d2 = d1;
  } else if (fields >= 3) {
    ok = false;
  }
  // i2 and i3 default to 0 only when i1 was given, so a reference with six or fewer numbers keeps
  // all three at -1.
  if (i1 != -1) {
    if (i2 == -1) i2 = 0;
    if (i3 == -1) i3 = 0;
  }
  return ok;
}

}  // namespace jwwkit
