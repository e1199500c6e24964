#include "platform/clock.h"

#include <sys/time.h>

namespace jwwkit::platform {
namespace {

// Days from 1899-12-30 to the civil date (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468 + 25569;
}

TDateTime FromLocalTm(const std::tm& tm, double fraction_seconds) {
  const long days = DaysFromCivil(tm.tm_year + 1900L, static_cast<unsigned>(tm.tm_mon + 1),
                                  static_cast<unsigned>(tm.tm_mday));
  const double secs = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction_seconds;
  return static_cast<double>(days) + secs / 86400.0;
}

}  // namespace

TDateTime UnixToLocalDateTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromLocalTm(tm, 0.0);
}

TDateTime NowLocal() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm tm{};
  std::time_t t = tv.tv_sec;
  localtime_r(&t, &tm);
  return FromLocalTm(tm, tv.tv_usec / 1e6);
}

}  // namespace jwwkit::platform
