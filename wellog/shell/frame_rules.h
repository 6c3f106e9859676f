#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include "wellog/users/diary_set.h"

// The rules of the main frame that need no window: the stored window placement, the
// smallest frame size and when a command is enabled or checked.

// How the frame was left and how it opens again ("WindowSize Zoom", "WindowSize Icon",
// "WindowSize PosX/PosY/Width/Height", per user).
struct FramePlacement
{
    enum Show { Normal, Maximized, Minimized } show = Maximized;
    bool restoreMaximized = true;  // a minimized frame comes back maximized
    QRect normal{0, 0, 800, 600};  // the normal (restored) position
    bool stored = false;           // a size was stored: not the first run
};
// The placement to open with; a first run opens maximized over 0, 0, 800 x 600. Stored
// numbers far beyond any screen (2147483647) are limited so that the rectangle can be
// computed with; FitToScreens puts it on a screen.
FramePlacement ReadFramePlacement();
// The normal placement brought onto the available screens (their rectangles, the primary
// first): it goes to the screen it overlaps most, or the primary when it overlaps none; it
// is no larger than that screen and no smaller than minimum (as far as the screen allows)
// and lies wholly on it. A placement that fits stays as it is; without screens, too.
QRect FitToScreens(const QRect &normal, const QList<QRect> &screens, QSize minimum);
// The normal position of a first run: 1200 x 900 where the free area of the screen allows,
// never below 800 x 600, centred on that area.
QRect DefaultFrameRect(const QRect &available);
// Stores the placement of a frame that is closing.
void StoreFramePlacement(const FramePlacement &placement);

// The smallest frame: 800 x 600, wider when the day list's base width is 544 or more.
QSize MinimumFrameSize(int listBaseWidth);

// "Toolbar" (per user): shown unless stored as "0".
bool ToolbarSetting();
// The toolbar switch: flips the stored value and returns whether the toolbar is now shown.
bool ToggleToolbarSetting();

// What the enable rules look at.
struct CommandContext
{
    bool userOpen = false;
    DiaryHeader header;
    int selectedLine = -1;   // the day list's selection; day_count is the blank line
    bool layeredWindows = true;
    bool freeEditionFound = false;
    bool characterShown = false;
    bool toolbarShown = true;
};
CommandContext CurrentCommandContext(int selectedLine, bool characterShown, bool toolbarShown);

bool IsCommandEnabled(int command, const CommandContext &context);
// Whether the menu item carries a check mark (toolbar and character switches).
bool IsCommandChecked(int command, const CommandContext &context);
// The test of "一日の評価": a record line selected and meals, exercise or sleep recorded.
bool CanEvaluateSelectedDay(const CommandContext &context);
