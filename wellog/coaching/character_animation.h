#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "wellog/coaching/goal_progress.h"
#include "wellog/resources/palette.h"
#include "wellog/users/diary_file.h"

// The character window's rules without the window: the animation of each character at
// each goal step, the placement on the screen, the translucency, the status lines and
// the progress overlay over the picture.

constexpr int kCharacterCount = 4;
constexpr int kGoalSteps = 5;
constexpr int kSequenceLength = 100;
// Closes the frame numbers of a sequence.
constexpr int kSequenceEnd = 99;
// The period of the first tick after the window was made or the step changed.
constexpr int kFirstTickMs = 100;

// One animation: frame numbers (the last number of "IDB_%s_B_%d_%d") closed by
// kSequenceEnd, and how long each stays, in milliseconds.
struct AnimationSequence
{
    std::array<int, kSequenceLength> frames{};
    std::array<int, kSequenceLength> durations{};
};
using AnimationTable = std::array<std::array<AnimationSequence, kGoalSteps>, kCharacterCount>;

AnimationTable FillAnimationTable();

// "IDB_%s_B_%d_%d" with the character's resource name, step + 1 and the frame.
QString CharacterFrameName(int mascot, int step, int frame);

// Steps through the sequence of one character at one goal step. Each tick shows the entry
// at the next index and keeps it for that entry's duration; past the end marker the
// sequence starts again at its first entry. A new step starts over at the second entry
// after a short first tick, as a newly made window does.
class CharacterAnimator
{
public:
    CharacterAnimator(int mascot, int step);

    struct Shown
    {
        int frame = 0;
        int period = 0;          // the timer period from now on
        bool periodChanged = false;
    };
    Shown Tick();
    void Restart(int step);

    int Mascot() const { return m_mascot; }
    int Step() const { return m_step; }
    int NextIndex() const { return m_next; }
    int Period() const { return m_period; }
    // The frame of the sequence's first entry, shown when the window is made.
    int FirstFrame() const;

private:
    const AnimationSequence &Sequence() const;

    AnimationTable m_table;
    int m_mascot = 0;
    int m_step = 0;
    int m_next = 1;
    int m_period = kFirstTickMs;
};

// Where the window opens: "POCO X" and "POCO Y" (user settings), by default the screen
// width - 220 and 20; a position outside (see CharacterPosition) goes back to the default.
QPoint CharacterPosition(int x, int y, QSize screen);
QPoint StoredCharacterPosition(QSize screen);
void StoreCharacterPosition(QPoint topLeft);
// The top left that brings a window of this frame wholly into the area (its top left corner
// first, when the window is larger than the area); a window inside stays where it is.
QPoint KeptInsideArea(QRect frame, QRect area);

// The opacity 0..255 while the pointer is inside the window or outside it at a
// transparency level 0..4 ("POCOTRANS"; other values are taken as the nearest level).
int CharacterOpacity(bool pointerInside, int transparencyLevel);
int TransparencyLevelSetting();
// The pointer (relative to the window's top-left corner) is inside a window of that size.
bool PointerInsideCharacter(QPoint relative, QSize window);

// The status lines under the picture.
struct CharacterStatus
{
    QString first;
    PaletteColor color;
    QString second;  // empty when there is none
    // The weekly rate of the weight trend and its forecast of the target weight; empty
    // without enough weighings in the last four weeks.
    QString trend_rate;
    QString trend_forecast;
};
// No weight in the latest day counts as no data.
CharacterStatus CharacterStatusLines(const DiaryHeader &header, const std::vector<DayRecord> &days,
                                     const ProgressState &state);

// The progress overlay over the picture: the latest date, weight and achievement, and the
// step. None without a latest weight or once the target weight is reached.
struct CharacterOverlay
{
    QString progress;  // "%d/%02d/%02d %.1lfkg / %.0lf%%"
    QString step;      // "STEP%d"
};
std::optional<CharacterOverlay> CharacterOverlayTexts(const ProgressState &state, int step);
