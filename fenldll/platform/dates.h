#pragma once

#include <cstdint>

#include "fenl_export.h"

// Packed date of today: years since 1900 in bits 9..15, month in bits 5..8, day in bits
// 0..4. It cannot hold years after 2027; it stays for the table headers and callers of the
// library, but nothing takes today's date from it (see Today() in clock.h).
FENL_EXPORT std::uint16_t GetDate();
// Packed time of now: hour << 11 | minute << 5 | second / 2.
FENL_EXPORT std::uint32_t GetTime();

// Gregorian leap-year rule (agrees with "every fourth year" from 1901 to 2099).
FENL_EXPORT bool IsLeapYear(int year);
FENL_EXPORT int DaysInMonth(int year, int month);

// 1 when the date is valid; otherwise the last valid day of that month; -1 when the year
// is before 1980 or the month is outside 1..12.
FENL_EXPORT int CheckDay(int year, int month, int day);
// Weekday 1 (Sunday) .. 7 (Saturday), 0 when CheckDay does not return 1.
FENL_EXPORT int GetWeekOfDay(int year, int month, int day);
// The weekday names "日" .. "土" (UTF-8) of the weekday numbers 1 (Sunday) .. 7
// (Saturday); empty for any other number.
FENL_EXPORT const char *WeekdayName(int weekday);
