#pragma once

#include <QDate>
#include <QDateTime>

#include "fenl_export.h"

// The one source of today, now and chance. No rule reads the system clock directly.
// The default clock is the local time; the environment variable WELLOG_TODAY=YYYYMMDD
// fixes today's date (the time of day stays real). Tests install their own clock.
class FENL_EXPORT Clock
{
public:
    virtual ~Clock();
    virtual QDateTime Now() const = 0;
    // A random digit 0..9.
    virtual int RandomDigit() = 0;
};

// Installs a clock (not owned); nullptr restores the default clock.
FENL_EXPORT void SetClock(Clock *clock);
FENL_EXPORT Clock &CurrentClock();

// Today's date over the full calendar range; use this, never the packed GetDate, to learn
// what day it is.
FENL_EXPORT QDate Today();
FENL_EXPORT QDateTime Now();
FENL_EXPORT int RandomDigit();

// A clock for tests and scripted runs: a fixed moment and a repeating list of digits.
class FENL_EXPORT FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now, std::initializer_list<int> digits = {0});
    QDateTime Now() const override;
    int RandomDigit() override;
    void SetNow(QDateTime now);
    void SetDigits(std::initializer_list<int> digits);

private:
    QDateTime m_now;
    std::vector<int> m_digits;
    std::size_t m_next = 0;
};
