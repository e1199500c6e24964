// Calendar dates of TDateTime values and the Japanese era of a date.
#pragma once

#include <cstdint>

#include "common/types.h"

namespace jwwkit {

// The calendar date of t (proleptic Gregorian; the whole-day part counts from
// 1899-12-30, the fraction is the time of day).
void DecodeDate(TDateTime t, int32_t& year, int32_t& month, int32_t& day);

// year: the calendar year as text. era1/eraYear1: Heisei, Showa, Taisho or Meiji
// and the year in it (empty before 1868-10-23); era2/eraYear2 the same except
// that from 2019-05-01 they name Reiwa. Years are decimal text without padding.
void EraDate(TDateTime t, UString& year, UString& era1, UString& eraYear1, UString& era2,
             UString& eraYear2);

}  // namespace jwwkit
