/*
 * Holds the main frame's decisions apart from its widgets, so they work on plain values. One half
 * turns the per-user settings into a FramePlacement, fits its rectangle to the screens and writes
 * it back on closing. The other half takes a CommandContext, a snapshot of the diary and the
 * window state, and answers whether a command is enabled or checked. The toolbar switch is read
 * and flipped directly in the settings.
 */
#include "wellog/shell/frame_rules.h"

#include <algorithm>
#include <string>

#include "platform/settings.h"
#include "wellog/resources/commands.h"
#include "wellog/users/diary_conversion.h"

namespace {

int ReadInt(const char *name, int fallback)
{
    return ReadSettingInt(SettingsScope::User, name, fallback);
}

// Tells a missing value from a stored 0, which ReadInt with a fallback of 0 cannot do.
bool HasValue(const char *name)
{
    std::string value;
    return GetSettingsValue(SettingsScope::User, name, value) != 0;
}

void StoreInt(const char *name, int value)
{
    SetSettingsValue(SettingsScope::User, name, std::to_string(value));
}

// Far enough for any desktop, near enough that right and bottom edges never overflow.
constexpr int kFar = 1 << 20;

}  // namespace

FramePlacement ReadFramePlacement()
{
    FramePlacement placement;
    auto position = [](const char *name) { return std::clamp(ReadInt(name, 0), -kFar, kFar); };
    // A negative size becomes 0 here; the minimum passed to FitToScreens then enlarges it.
    auto length = [](const char *name, int fallback) { return std::clamp(ReadInt(name, fallback), 0, kFar); };
    placement.normal = QRect(position("WindowSize PosX"), position("WindowSize PosY"), length("WindowSize Width", 800),
                             length("WindowSize Height", 600));
    // Both sizes are needed; with just one of them the placement still counts as a first run.
    placement.stored = HasValue("WindowSize Width") && HasValue("WindowSize Height");
    // A missing zoom value means maximized, while a missing icon value below means not minimized,
    // so empty settings open maximized.
    const bool zoom = !HasValue("WindowSize Zoom") || ReadInt("WindowSize Zoom", 1) != 0;
    const bool icon = HasValue("WindowSize Icon") && ReadInt("WindowSize Icon", 0) != 0;
    placement.restoreMaximized = zoom;
    // Minimized wins over zoom; zoom then survives in restoreMaximized and says what the frame
    // returns to.
    if (icon)
        placement.show = FramePlacement::Minimized;
    else
        placement.show = zoom ? FramePlacement::Maximized : FramePlacement::Normal;
    return placement;
}

QRect FitToScreens(const QRect &normal, const QList<QRect> &screens, QSize minimum)
{
    if (screens.isEmpty())
        return normal;
    QRect screen = screens.front();
    qint64 overlap = 0;
    // Picks the screen with the largest shared area. With screens 1920 x 1080 at 0, 0 and 1280 x
    // 1024 at 1920, 0, a frame of 800 x 600 at 1800, 100 shares 120 x 600 with the first and 680 x
    // 600 with the second, so the second wins and x is moved to 1920.
    for (const QRect &s : screens) {
        const QRect common = s.intersected(normal);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > overlap)
            overlap = area, screen = s;
    }
    // The screen's limit is applied last, so it beats the minimum on a small screen. It also keeps
    // the upper bound of the clamps below from falling under the lower one.
    const int width = std::min(std::max(normal.width(), minimum.width()), screen.width());
    const int height = std::min(std::max(normal.height(), minimum.height()), screen.height());
    const int x = std::clamp(normal.x(), screen.left(), screen.left() + screen.width() - width);
    const int y = std::clamp(normal.y(), screen.top(), screen.top() + screen.height() - height);
    return {x, y, width, height};
}

QRect DefaultFrameRect(const QRect &available)
{
    // A free area of 1920 x 1040 gives 1200 x 900 at offset 360, 70. One of 640 x 480 gives 800 x
    // 600, and the offsets stop at 0 so that the top left corner stays visible.
    const QSize size = QSize(1200, 900).boundedTo(available.size()).expandedTo(QSize(800, 600));
    return {available.left() + std::max(0, (available.width() - size.width()) / 2),
            available.top() + std::max(0, (available.height() - size.height()) / 2), size.width(), size.height()};
}

void StoreFramePlacement(const FramePlacement &placement)
{
    int zoom = 0, icon = 0;
    switch (placement.show) {
    case FramePlacement::Normal:
        break;
    case FramePlacement::Maximized:
        zoom = 1;
        break;
    case FramePlacement::Minimized:
        icon = 1;
        // For a minimized frame zoom records the state to return to, the counterpart of what
        // ReadFramePlacement reads.
        zoom = placement.restoreMaximized ? 1 : 0;
        break;
    }
    // Lives until the function returns and so spans all six writes.
    const SettingsBatch batch;
    StoreInt("WindowSize Zoom", zoom);
    StoreInt("WindowSize Icon", icon);
    StoreInt("WindowSize PosX", placement.normal.left());
    StoreInt("WindowSize PosY", placement.normal.top());
    StoreInt("WindowSize Width", placement.normal.width());
    StoreInt("WindowSize Height", placement.normal.height());
}

QSize MinimumFrameSize(int listBaseWidth)
{
    // At 544 the width is 544 + 276 = 820; at 543 it stays 800.
    return {listBaseWidth >= 544 ? listBaseWidth + 276 : 800, 600};
}

bool ToolbarSetting()
{
    std::string value;
    // A missing value counts as shown. Text that does not start with a number is read as 0 and
    // hides the toolbar.
    return !(GetSettingsValue(SettingsScope::User, "Toolbar", value) && std::atoi(value.c_str()) == 0);
}

bool ToggleToolbarSetting()
{
    std::string value;
    // With nothing stored the toolbar is showing, so the first switch has to hide it: show is
    // false and "0" is stored.
    const bool show = GetSettingsValue(SettingsScope::User, "Toolbar", value) && std::atoi(value.c_str()) != 1;
    SetSettingsValue(SettingsScope::User, "Toolbar", show ? "1" : "0");
    return show;
}

CommandContext CurrentCommandContext(int selectedLine, bool characterShown, bool toolbarShown)
{
    CommandContext context;
    context.userOpen = Diary().IsOpen();
    context.header = Diary().Header();
    // Overwrites the count in the copied header with the diary's current number of days; the rules
    // below rely on it.
    context.header.day_count = std::uint32_t(Diary().DayCount());
    context.selectedLine = selectedLine;
    context.freeEditionFound = FindFreeEditionFolder() != 0;
    context.characterShown = characterShown;
    context.toolbarShown = toolbarShown;
    return context;
}

bool CanEvaluateSelectedDay(const CommandContext &context)
{
    const DiaryHeader &h = context.header;
    return context.userOpen && context.selectedLine >= 0 && context.selectedLine < int(h.day_count) &&
           (h.item_meals || h.item_exercise || h.item_sleep);
}

bool IsCommandEnabled(int command, const CommandContext &context)
{
    const DiaryHeader &h = context.header;
    switch (command) {
    case cmd::Migrate:
        return context.freeEditionFound;
    case cmd::EvaluateDay:
        return CanEvaluateSelectedDay(context);
    // The stages build on each other: stage 2 enables the first two advices and leaves the third
    // disabled.
    case cmd::Advice1:
        return h.day_count != 0 && h.advice_stage >= 1;
    case cmd::Advice2:
        return h.day_count != 0 && h.advice_stage >= 2;
    case cmd::Advice3:
        return h.day_count != 0 && h.advice_stage >= 3;
    case cmd::Goals:
    case cmd::InputItems:
        return context.userOpen;
    case cmd::Transparency:
        return context.userOpen && context.layeredWindows;
    case cmd::RestartDiet:
        return context.userOpen && h.diet_end_shown != 0;
    // A command without a rule here is enabled, so a new command needs a case only when it depends
    // on some state.
    default:
        return true;
    }
}

bool IsCommandChecked(int command, const CommandContext &context)
{
    if (command == cmd::Toolbar)
        return context.toolbarShown;
    if (command == cmd::Character)
        return context.characterShown;
    return false;
}
