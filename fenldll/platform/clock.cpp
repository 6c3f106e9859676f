/*
 * Gives the program its date, time and random digits through one replaceable Clock. The free
 * functions ask CurrentClock() on each call, so a clock set by SetClock() takes effect at once. It
 * must outlive its use, because only the pointer is kept, without locking.
 */
#include "platform/clock.h"

#include <QRandomGenerator>

namespace {

class SystemClock : public Clock
{
public:
    SystemClock()
    {
        // WELLOG_TODAY=YYYYMMDD fixes the date for scripted runs and screenshots.
        const QByteArray fixed = qgetenv("WELLOG_TODAY");
        // A value that is no real date, such as 20230230, gives an invalid QDate, and Now() then
        // keeps the real date.
        if (!fixed.isEmpty())
            m_fixedDate = QDate::fromString(QString::fromLatin1(fixed), QStringLiteral("yyyyMMdd"));
    }

    QDateTime Now() const override
    {
        QDateTime now = QDateTime::currentDateTime();
        if (m_fixedDate.isValid())
            now.setDate(m_fixedDate);
        return now;
    }

    int RandomDigit() override { return int(QRandomGenerator::global()->bounded(10)); }

private:
    QDate m_fixedDate;
};

Clock *g_clock = nullptr;

SystemClock &DefaultClock()
{
    // Built on first use, so WELLOG_TODAY is read once and later changes to it are not seen.
    static SystemClock clock;
    return clock;
}

} // namespace

Clock::~Clock() = default;

void SetClock(Clock *clock)
{
    g_clock = clock;
}

Clock &CurrentClock()
{
    return g_clock ? *g_clock : DefaultClock();
}

QDate Today()
{
    return CurrentClock().Now().date();
}

QDateTime Now()
{
    return CurrentClock().Now();
}

int RandomDigit()
{
    return CurrentClock().RandomDigit();
}

FixedClock::FixedClock(QDateTime now, std::initializer_list<int> digits)
    : m_now(std::move(now))
    , m_digits(digits)
{
    // At least one digit must exist, as RandomDigit() takes the index modulo the size. Digits {3,
    // 7} come out as 3, 7, 3.
    if (m_digits.empty())
        m_digits.push_back(0);
}

QDateTime FixedClock::Now() const
{
    return m_now;
}

int FixedClock::RandomDigit()
{
    const int digit = m_digits[m_next % m_digits.size()];
    ++m_next;
    return digit;
}

void FixedClock::SetNow(QDateTime now)
{
    m_now = std::move(now);
}

void FixedClock::SetDigits(std::initializer_list<int> digits)
{
    m_digits.assign(digits);
    if (m_digits.empty())
        m_digits.push_back(0);
    m_next = 0;
}
