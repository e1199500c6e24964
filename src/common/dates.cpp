/*
 * Converts the whole-day part of a TDateTime into a calendar date. It then names the date's
 * Japanese era by comparing the date, packed as yyyymmdd, with each era's first day.
 */
#include "common/dates.h"

#include <cmath>

#include "common/numbers.h"

namespace jwwkit {

void DecodeDate(TDateTime t, int32_t& year, int32_t& month, int32_t& day) {
  if (!std::isfinite(t) || std::fabs(t) > 3.0e6) {  // far outside years 1..9999
    year = month = day = 0;
    return;
  }
  // Days since 1970-01-01, then the civil-from-days algorithm of H. Hinnant.
  int64_t z = static_cast<int64_t>(std::trunc(t)) - 25569 + 719468;
  // Trace for t = 25569: z = 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, which gives
  // 1970-01-01. Flooring negative z keeps doe in [0, 146096].
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  year = static_cast<int32_t>(y);
  month = static_cast<int32_t>(m);
  day = static_cast<int32_t>(d);
}

void EraDate(TDateTime t, UString& year, UString& era1, UString& eraYear1, UString& era2,
             UString& eraYear2) {
  int32_t y = 0, m = 0, d = 0;
  DecodeDate(t, y, m, d);
  // Month and day stay below 100, so comparing the packed integers orders dates correctly. For
  // example, 1989-01-08 becomes 19890108.
  const int64_t ymd = static_cast<int64_t>(y) * 10000 + m * 100 + d;
  year = IntToStr(y);
  era1.clear();
  eraYear1.clear();
  if (ymd >= 19890108) {
    era1 = u"\u5E73\u6210";  // Heisei
    eraYear1 = IntToStr(y - 1988);
  } else if (ymd >= 19261225) {
    era1 = u"\u662D\u548C";  // Showa
    eraYear1 = IntToStr(y - 1925);
  } else if (ymd >= 19120730) {
    era1 = u"\u5927\u6B63";  // Taisho
    eraYear1 = IntToStr(y - 1911);
  } else if (ymd >= 18681023) {
    era1 = u"\u660E\u6CBB";  // Meiji
    eraYear1 = IntToStr(y - 1867);
  }
  // era2 repeats era1 and differs only from Reiwa's first day on.
  era2 = era1;
  eraYear2 = eraYear1;
  if (ymd >= 20190501) {
    era2 = u"\u4EE4\u548C";  // Reiwa
    eraYear2 = IntToStr(y - 2018);
  }
}

}  // namespace jwwkit
