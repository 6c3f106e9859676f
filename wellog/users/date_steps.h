#pragma once

#include <string>
#include <string_view>

#include "platform/dates.h"

// The diary's own date stepping: dates as year, month, day or as 8-digit date keys
// "YYYYMMDD". Stepping goes one day at a time with the calendar rules of the library
// (past the month's length the day becomes 1 and the month increases, past December the
// year increases); dates are compared as their 8-digit texts.

struct Ymd
{
    int year = 0;
    int month = 0;
    int day = 0;

    friend bool operator==(const Ymd &, const Ymd &) = default;
};

std::string DateKeyOf(const Ymd &date);               // "%04d%02d%02d"
bool ParseDateKey(std::string_view key, Ymd &date);   // 8 digits; false otherwise

// Weekday 1 (Sunday) .. 7 (Saturday) of any valid date (also before 1980), 0 otherwise.
int WeekdayOf(const Ymd &date);

// The Sunday on or before the date of an 8-digit key, as "%04d%02d%02d"; empty when the
// key is not a date.
std::string GetWeekStart(std::string_view dateKey);
// The Saturday on or after the date, as " - %04d/%02d/%02d"; empty when the key is not a date.
std::string GetWeekEndText(std::string_view dateKey);
// The date count days later (count >= 0).
Ymd StepDays(int year, int month, int day, int count);
// The date count days after 1 January of year, stopping at 31 December.
void GetDateOfYearDay(int year, int count, int &month, int &day);
// The n-th day of a period that starts on date as day 1 (n - 1 days later), in place.
void GetPeriodEnd(Ymd &date, int n);
// -1 when date is before today; otherwise the days from today to date, both ends counted.
int CountDaysFromToday(const Ymd &date);
// -1 when from is after to; otherwise the days from from to to, both ends counted.
int CountDays(const Ymd &from, const Ymd &to);
