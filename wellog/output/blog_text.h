#pragma once

#include <array>

#include <QString>

#include "wellog/users/diary_file.h"

// The day as decorated plain text for a blog: which items go in, one of six decoration
// styles and a detailed or compact meal listing, built from what the day record dialog
// shows (unsaved edits included). The text keeps "\r\n" line ends; the clipboard turns them
// into the platform's own.

constexpr int kBlogItemCount = 10;
constexpr int kBlogStyleCount = 6;

// Item numbers 1..10, in the order of the dialog's check boxes and the settings.
enum class BlogItem : int {
    Weight = 1, BodyFat, Temperature, Condition, Sleep, Steps, Meals, Exercises, Diary, RecordDate
};

enum class BlogMealListing : int { Detailed = 0, Compact = 1 };

struct BlogCopyChoice
{
    std::array<bool, kBlogItemCount> items{};  // index = item number - 1
    int style = 0;                             // 0..5
    BlogMealListing meals = BlogMealListing::Detailed;

    bool Has(BlogItem item) const { return items[std::size_t(int(item) - 1)]; }
};

// What the day record dialog shows: the measurement fields as typed, the chosen condition,
// the sleep minutes, the diary box (its placeholder when empty) and the day being edited,
// whose meals and exercises are current.
struct BlogDaySource
{
    QString dateText;  // "2007/01/15(月)"
    QString weight, bodyFat, temperature, steps;
    int condition = 0;
    int sleepMin = 0;
    QString diary;
    const DayRecord *day = nullptr;
};

// Weight, diary and record date can always be chosen; the others only when the user
// records the matching input item.
bool BlogItemAvailable(const DiaryHeader &header, BlogItem item);

// The choices stored in the per-user settings ("BROGCOPYITEM%d", "BROGSTYLE", "BROGMEAL"),
// with every item the header does not allow switched off, whatever was stored.
BlogCopyChoice ReadBlogCopyChoice(const DiaryHeader &header);
void StoreBlogCopyChoice(const BlogCopyChoice &choice);

// The names of the styles and of the two listings, in the dialog's order.
QString BlogStyleName(int style);

// The duration of an exercise: "%u時間%u分", "%u時間" or "%u分".
QString BlogDurationText(int minutes);

// The whole text, "\r\n" line ends included.
QString BuildBlogText(const BlogDaySource &source, const BlogCopyChoice &choice);

// The diary box's placeholder of an empty diary.
QString DiaryPlaceholderText();
