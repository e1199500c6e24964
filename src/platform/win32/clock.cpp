/*
 * Turns system times into local TDateTime values: a file time goes from UTC to local time by the
 * time zone's rule for that date, a Unix time is first made into a file time, and the current time
 * comes straight from the local clock.
 */
#include "platform/clock.h"

#include <windows.h>

#include "platform/civil_time.h"
#include "platform/win32/file_time.h"

namespace jwwkit::platform {
namespace {

TDateTime FromSystemTime(const SYSTEMTIME& st, double extra_seconds) {
  // Seconds into the day, milliseconds included, plus extra_seconds.
  return DateTimeFromCivil(st.wYear, st.wMonth, st.wDay,
                           st.wHour * 3600.0 + st.wMinute * 60.0 + st.wSecond +
                               st.wMilliseconds / 1000.0 + extra_seconds);
}

}  // namespace

namespace win32 {

std::optional<TDateTime> FileTimeToLocalDateTime(const FILETIME& utc) {
  SYSTEMTIME utc_st{}, local_st{};
  // The time zone's rule for that date, as localtime() applies it.
  if (!FileTimeToSystemTime(&utc, &utc_st) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc_st, &local_st))
    return std::nullopt;
  // ticks % 10000 is the part below one millisecond that SYSTEMTIME drops; for example, 12345
  // ticks add 0.0002345 s.
  const uint64_t ticks = (static_cast<uint64_t>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
  // SYSTEMTIME stops at milliseconds; the file keeps 100 ns.
  return FromSystemTime(local_st, static_cast<double>(ticks % 10000) / 1e7);
}

}  // namespace win32

TDateTime UnixToLocalDateTime(std::time_t t) {
  // 100 ns ticks since 1601-01-01.
  const uint64_t ticks = (static_cast<uint64_t>(t) + 11644473600ull) * 10000000ull;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  // A time the system cannot convert gives 0.0.
  return win32::FileTimeToLocalDateTime(ft).value_or(0.0);
}

TDateTime NowLocal() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return FromSystemTime(st, 0.0);
}

}  // namespace jwwkit::platform
