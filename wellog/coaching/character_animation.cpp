/*
 * Works out what the character window shows and where, without drawing: the next picture and its
 * duration, the window's place and opacity, and the texts that go with the picture.
 * CharacterAnimator walks one sequence of a table built at construction; its owner shows the
 * returned frame and adjusts its timer when the period changes. The text functions take diary data
 * and progress state from the caller and keep nothing between calls.
 */
#include "wellog/coaching/character_animation.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/clock.h"
#include "platform/settings.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/recording/weight_trend.h"
#include "wellog/users/date_steps.h"

namespace {

struct Entry
{
    int frame;
    int ms;
};

AnimationSequence MakeSequence(std::initializer_list<Entry> entries)
{
    AnimationSequence s;
    // Filling with the marker first closes the sequence wherever the entries stop; there may be at
    // most kSequenceLength of them.
    s.frames.fill(kSequenceEnd);
    int i = 0;
    for (const Entry &e : entries) {
        s.frames[i] = e.frame;
        s.durations[i] = e.ms;
        ++i;
    }
    return s;
}

// Frames(3, 400) gives frames 1, 2, 3 for 400 ms each, then the end marker.
AnimationSequence Frames(int count, int ms)
{
    AnimationSequence s;
    s.frames.fill(kSequenceEnd);
    for (int i = 0; i < count; ++i) {
        s.frames[i] = i + 1;
        s.durations[i] = ms;
    }
    return s;
}

QString Printf(const char *pattern, auto... values)
{
    // Text beyond 127 bytes is cut off, and Japanese characters take three bytes each in UTF-8, so
    // patterns must stay short.
    char text[128];
    std::snprintf(text, sizeof text, pattern, values...);
    return QString::fromUtf8(text);
}

constexpr PaletteColor kStatusColor{0, 130, 132};
constexpr PaletteColor kReachedColor{255, 0, 0};

} // namespace

AnimationTable FillAnimationTable()
{
    // The first index is the character, the second the goal step, the order in which Sequence()
    // reads it.
    AnimationTable t;
    // POCO
    t[0] = {Frames(3, 400), Frames(3, 300), MakeSequence({{1, 300}, {2, 300}, {1, 300}, {3, 300}}), Frames(3, 300),
            Frames(2, 300)};
    // INU
    t[1] = {Frames(2, 400), Frames(2, 300), Frames(2, 300), Frames(2, 300), Frames(5, 300)};
    // KUMA
    t[2] = {Frames(2, 400), Frames(2, 300), Frames(2, 300), Frames(2, 300), Frames(2, 300)};
    // USAGI: hopping five times, then a longer look around
    AnimationSequence hop;
    hop.frames.fill(kSequenceEnd);
    int i = 0;
    for (int n = 0; n < 5; ++n)
        for (int frame : {1, 2}) {
            hop.frames[i] = frame;
            hop.durations[i++] = 400;
        }
    // Continues at index 10, after the ten hops of 400 ms; the 14 entries together last 5.9
    // seconds.
    for (const Entry &e : {Entry{3, 500}, Entry{4, 1000}, Entry{5, 200}, Entry{6, 200}}) {
        hop.frames[i] = e.frame;
        hop.durations[i++] = e.ms;
    }
    t[3] = {hop, Frames(2, 300), Frames(2, 300), Frames(2, 300), Frames(2, 300)};
    return t;
}

// Steps count from 0 in the code but from 1 in the resource names: step 0, frame 2 ends in
// "_B_1_2".
QString CharacterFrameName(int mascot, int step, int frame)
{
    return QStringLiteral("IDB_%1_B_%2_%3").arg(MascotResourceName(mascot)).arg(step + 1).arg(frame);
}

// Both numbers index the table, so values outside it are taken as the nearest valid one.
CharacterAnimator::CharacterAnimator(int mascot, int step)
    : m_table(FillAnimationTable()), m_mascot(std::clamp(mascot, 0, kCharacterCount - 1)),
      m_step(std::clamp(step, 0, kGoalSteps - 1))
{
}

const AnimationSequence &CharacterAnimator::Sequence() const
{
    return m_table[std::size_t(m_mascot)][std::size_t(m_step)];
}

int CharacterAnimator::FirstFrame() const
{
    return Sequence().frames[0];
}

CharacterAnimator::Shown CharacterAnimator::Tick()
{
    const AnimationSequence &s = Sequence();
    // The length is tested first, so a sequence that fills all 100 slots without a marker also
    // wraps instead of being read past its end.
    if (m_next >= kSequenceLength || s.frames[std::size_t(m_next)] == kSequenceEnd)
        m_next = 0;
    Shown shown;
    shown.frame = s.frames[std::size_t(m_next)];
    const int duration = s.durations[std::size_t(m_next)];
    // Compared before m_period is overwritten. With three frames of 400 ms, the first tick shows
    // frame 2 and reports a change from 100 to 400; the second shows frame 3 without one.
    shown.periodChanged = duration != m_period;
    m_period = duration;
    shown.period = m_period;
    ++m_next;
    return shown;
}

void CharacterAnimator::Restart(int step)
{
    m_step = std::clamp(step, 0, kGoalSteps - 1);
    // The first entry counts as already shown through FirstFrame(), so ticking goes on with the
    // second.
    m_next = 1;
    m_period = kFirstTickMs;
}

QPoint CharacterPosition(int x, int y, QSize screen)
{
    // One coordinate out of range resets both: on a 1920 x 1080 screen x = 1720 is kept, while
    // 1721 gives (1700, 20).
    if (x > screen.width() - 200 || y > screen.height() - 200 || x < 0 || y < 0)
        return {screen.width() - 220, 20};
    return {x, y};
}

QPoint StoredCharacterPosition(QSize screen)
{
    return CharacterPosition(ReadSettingInt(SettingsScope::User, "POCO X", screen.width() - 220), ReadSettingInt(SettingsScope::User, "POCO Y", 20),
                             screen);
}

void StoreCharacterPosition(QPoint topLeft)
{
    // Named so that it lives to the end of the function and spans both writes.
    const SettingsBatch batch;
    SetSettingsValue(SettingsScope::User, "POCO X", std::to_string(topLeft.x()));
    SetSettingsValue(SettingsScope::User, "POCO Y", std::to_string(topLeft.y()));
}

QPoint KeptInsideArea(QRect frame, QRect area)
{
    // QRect::right() is the last column inside, hence the + 1: in an area 0 to 1919 a frame 300
    // wide at 1800 moves to 1620. The outer max lets the left edge win when the frame is too wide.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

int CharacterOpacity(bool pointerInside, int transparencyLevel)
{
    // Level 4 still leaves 55, so the character does not vanish completely.
    return pointerInside ? 255 : 255 - 50 * std::clamp(transparencyLevel, 0, 4);
}

int TransparencyLevelSetting()
{
    return std::clamp(ReadSettingInt(SettingsScope::User, "POCOTRANS", 0), 0, 4);
}

bool PointerInsideCharacter(QPoint relative, QSize window)
{
    return relative.x() >= 1 && relative.y() >= 1 && relative.x() < window.width() && relative.y() < window.height();
}

CharacterStatus CharacterStatusLines(const DiaryHeader &header, const std::vector<DayRecord> &days,
                                     const ProgressState &state)
{
    CharacterStatus status;
    status.color = kStatusColor;
    if (header.diet_end_shown) {
        // The empty test must come first, since back() needs an element.
        status.first = QStringLiteral("ダイエット期間終了");
    } else if (days.empty() || !(days.back().weight > 0.0)) {
        // A latest day without a weight tells nothing about the remaining weight.
        status.first = QStringLiteral("データがありません");
    } else if (state.remaining > 0.0) {
        status.first = Printf("目標体重まであと%.1fkgです。", state.remaining);
        // This count hides the record list of the same name inside this branch only; the forecast
        // below uses the list again.
        const int days = CountDays({state.year, state.month, state.day},
                                   {header.end_year, header.end_month, header.end_day});
        // On the last day and after it the second line stays empty.
        if (days > 0)
            status.second = Printf("ゴールまであと%d日です。", days);
    } else {
        status.first = QStringLiteral("目標達成!オメデトウ!");
        status.color = kReachedColor;
    }
    // The trend is added in the other three cases alike, even when the first line reports no data
    // or the target reached.
    if (!header.diet_end_shown) {
        const TrendForecast f = ForecastWeightTrend(days, Today(), header.target_weight, header.start_weight);
        status.trend_rate = WeeklyRateText(f);
        status.trend_forecast = ForecastText(f);
    }
    return status;
}

std::optional<CharacterOverlay> CharacterOverlayTexts(const ProgressState &state, int step)
{
    // Written as negated comparisons so that a NaN also gives no overlay.
    if (!(state.latest_weight > 0.0) || !(state.achievement < 100.0))
        return std::nullopt;
    // The percentage is rounded for display: 99.6 still has an overlay and reads "100%".
    return CharacterOverlay{Printf("%d/%02d/%02d %.1fkg / %.0f%%", state.year, state.month, state.day,
                                   state.latest_weight, state.achievement),
                            QStringLiteral("STEP%1").arg(step + 1)};
}
