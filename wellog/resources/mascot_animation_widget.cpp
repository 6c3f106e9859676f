/*
 * Animates a mascot picture by changing its picture name on a timer. The base class shows frame 1
 * at once, and each timeout runs Tick, which puts the next number of the cycle into the name
 * pattern. The subclasses supply only pattern, cycle and interval.
 */
#include "wellog/resources/mascot_animation_widget.h"

#include "platform/clock.h"

namespace {

// The two-frame animations go 2, 1, 2, ... after their first frame.
const std::vector<int> kTwoFrames = {2, 1};

} // namespace

MascotAnimation::MascotAnimation(const QString &pattern, std::vector<int> cycle, int intervalMs, QWidget *parent)
    : BmpDraw(pattern.arg(1), parent), m_pattern(pattern), m_cycle(std::move(cycle))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &MascotAnimation::Tick);
    m_timer.start();
}

// With the cycle 2, 3, 1 the index goes 0, 1, 2, 0. The cycle must not be empty, since its size is
// the divisor here.
void MascotAnimation::Tick()
{
    SetText(m_pattern.arg(m_cycle[m_next]));
    m_next = (m_next + 1) % m_cycle.size();
}

// The frame's "%1" is appended after the arg calls, which would otherwise fill it with the
// mascot's name. For "POCO" and 3 the pattern is "IDB_POCO_E_3_%1".
HANTEIPOCO::HANTEIPOCO(const QString &mascot, int levelPlusOne, QWidget *parent)
    : MascotAnimation(QStringLiteral("IDB_%1_E_%2_").arg(mascot).arg(levelPlusOne) + QStringLiteral("%1"), kTwoFrames,
                      300, parent)
{
    setObjectName(QStringLiteral("HANTEIPOCO"));
}

ENDPOCO::ENDPOCO(const QString &mascot, QWidget *parent)
    : MascotAnimation(QStringLiteral("IDB_%1_END_").arg(mascot) + QStringLiteral("%1"), kTwoFrames, 500, parent)
{
    setObjectName(QStringLiteral("ENDPOCO"));
}

// The meal dialog shows frame 1 first; the ticks go on with 2, 3, 1, ...
MEALPOCO::MEALPOCO(const QString &mascot, QWidget *parent)
    : MascotAnimation(QStringLiteral("IDB_%1_M_1_").arg(mascot) + QStringLiteral("%1"), {2, 3, 1}, 400, parent)
{
    setObjectName(QStringLiteral("MEALPOCO"));
}

// Of the ten digits five give variant 1, three give 2 and two give 3.
int SPORTPOCO::VariantOfDigit(int digit)
{
    return digit <= 4 ? 1 : digit <= 7 ? 2 : 3;
}

// Delegating draws the digit once, so the picture name and m_variant agree.
SPORTPOCO::SPORTPOCO(const QString &mascot, QWidget *parent)
    : SPORTPOCO(mascot, VariantOfDigit(RandomDigit()), parent)
{
}

SPORTPOCO::SPORTPOCO(const QString &mascot, int variant, QWidget *parent)
    : MascotAnimation(QStringLiteral("IDB_%1_S_%2_").arg(mascot).arg(variant) + QStringLiteral("%1"), kTwoFrames, 400,
                      parent),
      m_variant(variant)
{
    setObjectName(QStringLiteral("SPORTPOCO"));
}
