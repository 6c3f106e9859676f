/*
 * Builds the decorated plain text of one day and keeps the choices that shape it. The choices live
 * in the per-user settings, and items the header does not allow are dropped when they are read
 * back. BuildBlogText appends the sections in a fixed order, taking each decoration from tables
 * indexed by the same style number. Several tables hold printf formats, so a change to a
 * conversion there needs the matching argument in BuildBlogText.
 */
#include "wellog/output/blog_text.h"

#include <algorithm>

#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/day_items.h"

namespace {

// The decorations of the six styles: section headers, item texts and meal-time labels.
const char *const kRecordHeaders[6] = {
    "■■【記  録】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\r\n",
    "●【記  録】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎\r\n",
    "★ 記　録 ゜｡＊｡゜｡゜｡＊｡｡゜＊｡｡＊｡｡゜｡｡＊｡゜＊｡゜｡゜｡＊｡｡゜｡＊｡゜｡＊\r\n",
    "★ 記　録 ゜｡＊｡゜｡゜｡＊｡｡゜＊｡｡＊｡｡゜｡｡＊｡゜＊｡゜｡゜｡＊｡｡゜｡＊｡゜｡＊\r\n",
    "【記録】 ⊂(・∀・⊂⌒｀つ≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡333\r\n",
    "【記録】 (＾-＾)b ……☆……☆……☆……☆……☆……☆……☆……☆……☆\r\n",
};
const char *const kMealHeaders[6] = {
    "■■【食  事】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\r\n",
    "●【食  事】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎\r\n",
    "★ 食　事 ゜｡＊｡゜＊｡｡＊｡｡゜｡｡＊｡゜｡＊｡ ｡゜｡＊゜｡＊＊｡｡｡｡゜｡ 　｡゜｡＊\r\n",
    "★ 食　事 ゜｡＊｡゜＊｡｡＊｡｡゜｡｡＊｡゜｡＊｡ ｡゜｡＊゜｡＊＊｡｡｡｡゜｡ 　｡゜｡＊\r\n",
    "【食事】 ⊂(´)Д(｀⊂⌒｀つ≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡333\r\n",
    "【食事】 (・0・)ﾉ ……☆……☆……☆……☆……☆……☆……☆……☆……☆\r\n",
};
const char *const kExerciseHeaders[6] = {
    "■■【運  動】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\r\n",
    "●【運  動】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎\r\n",
    "★ 運　動 ｡゜｡＊｡゜｡｡＊｡＊｡｡｡＊｡＊｡｡゜｡｡゜゜｡＊｡｡｡＊｡＊｡｡゜｡＊｡゜｡｡＊\r\n",
    "★ 運　動 ｡゜｡＊｡゜｡｡＊｡＊｡｡｡＊｡＊｡｡゜｡｡゜゜｡＊｡｡｡＊｡＊｡｡゜｡＊｡゜｡｡＊\r\n",
    "【運動】 ⊂(ﾟﾛﾟ⊂⌒｀つ≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡333\r\n",
    "【運動】 (’-’*) ……☆……☆……☆……☆……☆……☆……☆……☆……☆\r\n",
};
const char *const kDiaryHeaders[6] = {
    "■■【日  記】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\r\n",
    "●【日  記】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎\r\n",
    "★ 日　記 ゜｡＊｡゜｡＊｡｡｡＊｡｡＊｡＊｡｡゜｡｡゜゜｡＊｡゜｡＊｡゜＊｡｡＊｡｡｡＊｡｡＊\r\n",
    "★ 日　記 ゜｡＊｡゜｡＊｡｡｡＊｡｡＊｡＊｡｡゜｡｡゜゜｡＊｡゜｡＊｡゜＊｡｡＊｡｡｡＊｡｡＊\r\n",
    "【日記】 ⊂[´Д`φ]⌒｀つ ≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡333\r\n",
    "【日記】 (*＾＾*) ……☆……☆……☆……☆……☆……☆……☆……☆……☆\r\n",
};
// Each entry takes exactly one double. The literal percent sign of the body fat table below is
// written as a doubled one for the same printf rules.
const char *const kWeightTexts[6] = {
    "●体重...%.1lfkg ",
    "◆体重...%.1lfkg ",
    "☆体重...%.1lfkg ",
    "☆体重 ('∀`)｛ %.1lfkg〕 ",
    "◆体重...%.1lfkg ",
    "◆体重...%.1lfkg ",
};
const char *const kBodyFatTexts[6] = {
    "●体脂肪率...%.1lf%% ",
    "◆体脂肪率...%.1lf%% ",
    "☆体脂肪率...%.1lf%% ",
    "☆体脂肪率 ('∀`)｛ %.1lf%%〕 ",
    "◆体脂肪率...%.1lf%% ",
    "◆体脂肪率...%.1lf%% ",
};
const char *const kTemperatureTexts[6] = {
    "●体温...%.2lf℃ ",
    "◆体温...%.2lf℃ ",
    "☆体温...%.2lf℃ ",
    "☆体温('∀`)｛ %.2lf℃〕 ",
    "◆体温...%.2lf℃ ",
    "◆体温...%.2lf℃ ",
};
// The %s takes UTF-8 bytes, which is what QString::asprintf expects.
const char *const kConditionTexts[6] = {
    "●体調...%s ",
    "◆体調...%s ",
    "☆体調...%s ",
    "☆体調 ( ･д⊂ヽ゛｛ %s〕 ",
    "◆体調...%s ",
    "◆体調...%s ",
};
const char *const kSleepTexts[6] = {
    "●睡眠時間...%.1lf時間 ",
    "◆睡眠時間...%.1lf時間 ",
    "☆睡眠時間...%.1lf時間 ",
    "☆睡眠時間 ('∀`)｛ %.1lf時間〕 ",
    "◆睡眠時間...%.1lf時間 ",
    "◆睡眠時間...%.1lf時間 ",
};
// The %ld needs a long, hence the toLong() where this table is used.
const char *const kStepsTexts[6] = {
    "●歩数...%ld ",
    "◆歩数...%ld ",
    "☆歩数...%ld ",
    "☆歩数 ('∀`)｛ %ld〕 ",
    "◆歩数...%ld ",
    "◆歩数...%ld ",
};
// These end the line because in the detailed listing every meal gets a line of its own; the
// compact labels below end in a space because the names follow on the same line.
const char *const kDetailedLabels[6] = {
    "〔%s〕\r\n",
    "◇%s◇\r\n",
    "【%s】\r\n",
    "【%s】\r\n",
    "◆%s◆\r\n",
    "◆%s◆\r\n",
};
const char *const kCompactLabels[6] = {
    "〔%s〕 ",
    "◇%s◇ ",
    "【%s】 ",
    "【%s】 ",
    "◆%s◆ ",
    "◆%s◆ ",
};

// BuildBlogText compares the diary with this text to recognise an empty one. DiaryPlaceholderText
// hands out the same constant, so a dialog that shows it matches the comparison exactly.
const char kPlaceholder[] = "◇◇◇日記を書込めます 〆(．．)ﾒﾓﾒﾓ ◇◇◇";
// The diary goes in as the record would hold it, at most this many bytes.
constexpr std::size_t kDiaryBytes = 499;

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The diary box's text with its line breaks as CR LF, cut to what the record allows
// without splitting a character.
QString BlogDiary(const QString &shown)
{
    QString text = shown;
    // CR LF is first reduced to LF; otherwise a break that already is CR LF would become CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The limit counts CP932 bytes after the line breaks are converted, so each CR LF uses two of
    // them. 250 two-byte characters would need 500 bytes, so 249 remain, taking 498.
    std::string bytes = ToCp932(text);
    bytes.resize(DiaryFitLength(bytes, kDiaryBytes));
    return FromCp932(bytes);
}

// Removes ASCII spaces at the end only; leading and full-width spaces stay, and a name of nothing
// but ASCII spaces becomes empty.
QString TrimmedName(const QString &name)
{
    qsizetype end = name.size();
    while (end > 0 && name[end - 1] == QLatin1Char(' '))
        --end;
    return name.left(end);
}

}  // namespace

QString DiaryPlaceholderText()
{
    return Utf8(kPlaceholder);
}

bool BlogItemAvailable(const DiaryHeader &header, BlogItem item)
{
    switch (item) {
    case BlogItem::Weight:
    case BlogItem::Diary:
    case BlogItem::RecordDate:
        return true;
    default:
        // The number is passed on unchanged, so the remaining BlogItem values must agree with
        // those of RecordItem. Renumbering either enum would ask about the wrong item.
        return header.ItemEnabled(RecordItem(int(item)));
    }
}

BlogCopyChoice ReadBlogCopyChoice(const DiaryHeader &header)
{
    BlogCopyChoice choice;
    for (int n = 1; n <= kBlogItemCount; ++n) {
        const std::string name = "BROGCOPYITEM" + std::to_string(n);
        // Only a stored 1 switches an item on; a missing setting reads as 0 and leaves it off.
        choice.items[std::size_t(n - 1)] =
            BlogItemAvailable(header, BlogItem(n)) && ReadSettingInt(SettingsScope::User, name, 0) == 1;
    }
    const int style = ReadSettingInt(SettingsScope::User, "BROGSTYLE", 0);
    // A stored number outside the styles falls back to the first one, so 9 gives 0.
    choice.style = style >= 0 && style < kBlogStyleCount ? style : 0;
    choice.meals = ReadSettingInt(SettingsScope::User, "BROGMEAL", 0) == 1 ? BlogMealListing::Compact
                                                                           : BlogMealListing::Detailed;
    return choice;
}

void StoreBlogCopyChoice(const BlogCopyChoice &choice)
{
    // The choices of one dialog are stored with one write of the settings.
    const SettingsBatch batch;
    // Unchosen items are written too, as 0, so that a 1 stored earlier does not survive.
    for (int n = 1; n <= kBlogItemCount; ++n)
        SetSettingsValue(SettingsScope::User, "BROGCOPYITEM" + std::to_string(n),
                         choice.items[std::size_t(n - 1)] ? "1" : "0");
    // Limits the number to the range of the style tables before it is stored.
    SetSettingsValue(SettingsScope::User, "BROGSTYLE", std::to_string(std::clamp(choice.style, 0, 5)));
    SetSettingsValue(SettingsScope::User, "BROGMEAL", choice.meals == BlogMealListing::Compact ? "1" : "0");
}

QString BlogStyleName(int style)
{
    static const char *const names[kBlogStyleCount] = {"ノーマルA", "ノーマルB", "ノーマルC",
                                                       "顔文字A",   "顔文字B",   "顔文字C"};
    return style >= 0 && style < kBlogStyleCount ? Utf8(names[style]) : QString();
}

QString BlogDurationText(int minutes)
{
    // Negative minutes count as 0. 90 gives 1時間30分, 120 gives 2時間, 45 gives 45分 and 0 gives 0分.
    const unsigned m = unsigned(std::max(minutes, 0));
    const unsigned hours = m / 60, rest = m % 60;
    if (hours > 0 && rest > 0)
        return QString::asprintf("%u時間%u分", hours, rest);
    if (hours > 0)
        return QString::asprintf("%u時間", hours);
    return QString::asprintf("%u分", rest);
}

QString BuildBlogText(const BlogDaySource &source, const BlogCopyChoice &choice)
{
    // Used when the source has no day, so that the sections below can read meals and exercises
    // without a null check. It is static because day refers to it.
    static const DayRecord kNoDay;
    const DayRecord &day = source.day ? *source.day : kNoDay;
    const int s = std::clamp(choice.style, 0, kBlogStyleCount - 1);
    const bool compact = choice.meals == BlogMealListing::Compact;
    QString text;

    if (choice.Has(BlogItem::RecordDate))
        text += QStringLiteral("日付:") + source.dateText + QStringLiteral("\r\n");
    text += Utf8(kRecordHeaders[s]);

    // The measurements, three to a line (two in the style whose items are wide).
    const int perLine = s == 3 ? 2 : 3;
    int onLine = 0, written = 0;
    // Breaks the line before an item that no longer fits, not after the last one that does. With
    // three to a line, five items put one break before the fourth, and exactly three put none; the
    // last line is left open for the code below to end.
    auto item = [&](BlogItem which, const QString &itemText) {
        if (!choice.Has(which))
            return;
        if (onLine == perLine) {
            text += QStringLiteral("\r\n");
            onLine = 0;
        }
        text += itemText;
        ++onLine;
        ++written;
    };
    // An empty or unreadable field converts to 0 and is printed as such if its item is chosen.
    item(BlogItem::Weight, QString::asprintf(kWeightTexts[s], source.weight.toDouble()));
    item(BlogItem::BodyFat, QString::asprintf(kBodyFatTexts[s], source.bodyFat.toDouble()));
    item(BlogItem::Temperature, QString::asprintf(kTemperatureTexts[s], source.temperature.toDouble()));
    item(BlogItem::Condition,
         QString::asprintf(kConditionTexts[s], ConditionName(source.condition).toUtf8().constData()));
    // Minutes become decimal hours: 450 prints as 7.5.
    item(BlogItem::Sleep, QString::asprintf(kSleepTexts[s], source.sleepMin / 60.0));
    item(BlogItem::Steps, QString::asprintf(kStepsTexts[s], source.steps.toLong()));

    const bool diary = choice.Has(BlogItem::Diary) && source.diary != Utf8(kPlaceholder);
    // Ends the open measurement line when a section follows. Each section starts with a break of
    // its own, which then shows as a blank line. Without measurements the header has already ended
    // its line.
    if (written > 0 && (choice.Has(BlogItem::Meals) || choice.Has(BlogItem::Exercises) || diary))
        text += QStringLiteral("\r\n");

    if (choice.Has(BlogItem::Meals)) {
        // The stored count is held to the array's size, so a record with a count out of range
        // cannot lead the loops past the end.
        const int count = std::clamp(int(day.meal_count), 0, int(day.meals.size()));
        // Summed in a separate pass because the total is printed above the list.
        int total = 0;
        for (int i = 0; i < count; ++i)
            total += day.meals[std::size_t(i)].kcal;
        text += QStringLiteral("\r\n") + Utf8(kMealHeaders[s]) + QString::asprintf("一日合計：%dKcal\r\n", total);
        for (int i = 0; i < count; ++i) {
            const MealItem &meal = day.meals[std::size_t(i)];
            const QString name = TrimmedName(FieldText(meal.name));
            // A label appears whenever the category differs from the previous meal's, so
            // categories 1, 1, 2, 1 are labelled at the first, third and fourth meal. The meals
            // are not regrouped.
            const bool label = i == 0 || meal.category != day.meals[std::size_t(i - 1)].category;
            if (label) {
                const QByteArray category = MealCategoryName(meal.category).toUtf8();
                if (!compact) {
                    text += QString::asprintf(kDetailedLabels[s], category.constData());
                } else {
                    // A new category starts a new line, except the first, which follows the
                    // total's line break.
                    if (i > 0)
                        text += QStringLiteral("\r\n");
                    text += QString::asprintf(kCompactLabels[s], category.constData());
                }
            }
            // The compact listing leaves out energy and memo and puts a comma before each name
            // that does not directly follow a label.
            if (!compact)
                text += name + QString::asprintf("…%dkc ", meal.kcal) + FieldText(meal.memo) + QStringLiteral("\r\n");
            else
                text += (label ? QString() : QStringLiteral(",")) + name;
        }
        // Detailed entries end their own lines; the compact one is still open here.
        if (compact && count > 0)
            text += QStringLiteral("\r\n");
    }

    if (choice.Has(BlogItem::Exercises)) {
        const int count = std::clamp(int(day.exercise_count), 0, int(day.exercises.size()));
        int total = 0;
        for (int i = 0; i < count; ++i)
            total += day.exercises[std::size_t(i)].kcal;
        text += QStringLiteral("\r\n") + Utf8(kExerciseHeaders[s]) +
                QString::asprintf("一日合計：%dKcal\r\n", total);
        for (int i = 0; i < count; ++i) {
            const ExerciseItem &exercise = day.exercises[std::size_t(i)];
            const QString name = TrimmedName(FieldText(exercise.name));
            const QString duration = BlogDurationText(exercise.duration_min);
            // Exercises have no categories, so in the compact listing the position alone decides
            // about the comma, as in A(30分),B(1時間).
            if (!compact)
                text += name + QString::asprintf("…%dkc(", exercise.kcal) + duration + QStringLiteral(") ") +
                        FieldText(exercise.memo) + QStringLiteral("\r\n");
            else
                text += (i > 0 ? QStringLiteral(",") : QString()) + name + QLatin1Char('(') + duration +
                        QLatin1Char(')');
        }
        if (compact && count > 0)
            text += QStringLiteral("\r\n");
    }

    if (diary)
        text += QStringLiteral("\r\n") + Utf8(kDiaryHeaders[s]) + BlogDiary(source.diary);
    // Ends the line that the measurements or the diary left open; after a meal or exercise list it
    // adds a blank line.
    text += QStringLiteral("\r\n");
    return text;
}
