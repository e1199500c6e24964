/*
 * Converts a proleptic Gregorian date plus seconds of the day into TDateTime days counted from
 * 1899-12-30.
 */
#include "platform/civil_time.h"

namespace jwwkit::platform {

TDateTime DateTimeFromCivil(long year, unsigned month, unsigned day, double seconds) {
  // Days from 1899-12-30 to the date (proleptic Gregorian).
  long y = year - (month <= 2);
  // Floors toward minus infinity, so years before 0 fall into the right 400-year era.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Counts days from March 1: March 1 gives 0, and January 1 gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468, so the subtraction gives 0, and the
  // result 25569 is that date's day number.
  const long days = era * 146097 + static_cast<long>(doe) - 719468 + 25569;
  return static_cast<double>(days) + seconds / 86400.0;
}

}  // namespace jwwkit::platform
