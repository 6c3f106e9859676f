#pragma once

#include <vector>

#include <QTimer>

#include "controls/picture_controls.h"

// The small animated pictures of the mascot in the dialogs: each is a BmpDraw showing
// frame 1 of its picture name, and a timer steps it through its frames.

class MascotAnimation : public BmpDraw
{
    Q_OBJECT
public:
    int IntervalMs() const { return m_timer.interval(); }
    bool IsRunning() const { return m_timer.isActive(); }
    // One timer step: the next frame of the cycle.
    void Tick();

protected:
    // pattern holds "%1" for the frame number; cycle lists the frames the ticks show, in
    // order, again from its start after the last.
    MascotAnimation(const QString &pattern, std::vector<int> cycle, int intervalMs, QWidget *parent);

private:
    QString m_pattern;
    std::vector<int> m_cycle;
    std::size_t m_next = 0;
    QTimer m_timer;
};

// "HANTEIPOCO": the evaluation dialog's character at level + 1 (1..5), switching between
// "IDB_%s_E_%d_1" and "_2" every 300 ms.
class HANTEIPOCO : public MascotAnimation
{
    Q_OBJECT
public:
    HANTEIPOCO(const QString &mascot, int levelPlusOne, QWidget *parent = nullptr);
};

// "ENDPOCO": the end dialog's character, "IDB_%s_END_1" and "_2" every 500 ms.
class ENDPOCO : public MascotAnimation
{
    Q_OBJECT
public:
    explicit ENDPOCO(const QString &mascot, QWidget *parent = nullptr);
};

// "MEALPOCO": the meal entry's character, frames 1, 2, 3 of "IDB_%s_M_1_%d" in a cycle
// every 400 ms.
class MEALPOCO : public MascotAnimation
{
    Q_OBJECT
public:
    explicit MEALPOCO(const QString &mascot, QWidget *parent = nullptr);
};

// "SPORTPOCO": the exercise entry's character in one of three exercises chosen by the
// clock's random digit, frames 1 and 2 of "IDB_%s_S_<variant>_%d" every 400 ms.
class SPORTPOCO : public MascotAnimation
{
    Q_OBJECT
public:
    explicit SPORTPOCO(const QString &mascot, QWidget *parent = nullptr);
    int Variant() const { return m_variant; }
    // 1 for the digits 0..4, 2 for 5..7, 3 for 8 and 9.
    static int VariantOfDigit(int digit);

private:
    SPORTPOCO(const QString &mascot, int variant, QWidget *parent);

    int m_variant;
};
