/*
 * Turns Unix times and the present moment into local TDateTime values: localtime_r splits each
 * into calendar fields, which FromLocalTm passes to DateTimeFromCivil with the seconds into the
 * day.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include "platform/civil_time.h"

namespace jwwkit::platform {
namespace {

TDateTime FromLocalTm(const std::tm& tm, double fraction_seconds) {
  // tm_year counts from 1900 and tm_mon from 0; 13:05:30 gives 47130 seconds.
  return DateTimeFromCivil(tm.tm_year + 1900L, static_cast<unsigned>(tm.tm_mon + 1),
                           static_cast<unsigned>(tm.tm_mday),
                           tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction_seconds);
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
  // Microseconds become a fraction of a second: 250000 adds 0.25.
  return FromLocalTm(tm, tv.tv_usec / 1e6);
}

}  // namespace jwwkit::platform
