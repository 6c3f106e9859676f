// The blog text of a day: whole texts compared byte for byte, and the stored choices.

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "platform/text.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/output/blog_text.h"

namespace {

// The four section headers of style 0, each with the CR LF that ends its line. The texts are
// compared as a whole, so the spaces inside the brackets count too.
const std::string kRecord0 = "■■【記  録】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\r\n";
const std::string kMeals0 = "■■【食  事】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\r\n";
const std::string kExercise0 = "■■【運  動】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\r\n";
const std::string kDiary0 = "■■【日  記】■■■■■■■■■■■■■■■■■■■■■■■■■■■■\r\n";

// Builds a choice from a list of items, by default in style 0 with detailed meals.
BlogCopyChoice Choose(std::initializer_list<BlogItem> items, int style = 0,
                      BlogMealListing meals = BlogMealListing::Detailed)
{
    BlogCopyChoice choice;
    // The BlogItem values start at 1 while the array starts at 0, hence the subtraction.
    for (BlogItem item : items)
        choice.items[std::size_t(int(item) - 1)] = true;
    choice.style = style;
    choice.meals = meals;
    return choice;
}

// The fields of the day record dialog for a day: the measurements as it shows them.
BlogDaySource Shown(const DayRecord &day)
{
    // A measurement of 0 means that it was not recorded and gives an empty field. Weight and body
    // fat have one decimal, the temperature two.
    BlogDaySource source;
    // The date text is fixed and does not follow the day passed in.
    source.dateText = QStringLiteral("2007/01/15(月)");
    source.weight = day.weight > 0 ? QString::asprintf("%.1lf", day.weight) : QString();
    source.bodyFat = day.body_fat != 0 ? QString::asprintf("%.1lf", day.body_fat) : QString();
    source.temperature = day.temperature != 0 ? QString::asprintf("%.2lf", day.temperature) : QString();
    source.steps = day.steps != 0 ? QString::number(day.steps) : QString();
    source.condition = day.condition;
    source.sleepMin = day.sleep_min;
    const QString diary = FieldText(day.diary_text);
    // An empty diary shows the placeholder, as a dialog field would. The text builder has to
    // recognise it and leave the diary out.
    source.diary = diary.isEmpty() ? DiaryPlaceholderText() : diary;
    // Only a pointer to the day is kept, so the day must outlive the source made from it.
    source.day = &day;
    return source;
}

std::string Text(const BlogDaySource &source, const BlogCopyChoice &choice)
{
    // The result is UTF-8, which lets it be compared byte for byte with the literals here.
    return BuildBlogText(source, choice).toStdString();
}

}  // namespace

TEST(BlogText, WeightAndStepsShareOneLineUnderTheRecordHeader)
{
    DayRecord day = Day("20070115", 58.3);
    // Each item ends with a space, the last one on the line as well, so the expected text has a
    // space before its CR LF.
    day.steps = 8000;
    EXPECT_EQ(Text(Shown(day), Choose({BlogItem::Weight, BlogItem::Steps})),
              kRecord0 + "●体重...58.3kg ●歩数...8000 \r\n");
}

TEST(BlogText, MeasurementsBreakAfterThreeItemsOrTwoInTheWideStyle)
{
    DayRecord day = FullDay();
    // Four items show both ways of breaking: style 0 puts three on the first line and one on the
    // second, style 3 puts two on each.
    const auto four = {BlogItem::Weight, BlogItem::BodyFat, BlogItem::Temperature, BlogItem::Condition};
    EXPECT_EQ(Text(Shown(day), Choose(four, 0)),
              kRecord0 + "●体重...65.2kg ●体脂肪率...21.5% ●体温...36.40℃ \r\n●体調...普　　通 \r\n");
    EXPECT_EQ(Text(Shown(day), Choose(four, 3)),
              "★ 記　録 ゜｡＊｡゜｡゜｡＊｡｡゜＊｡｡＊｡｡゜｡｡＊｡゜＊｡゜｡゜｡＊｡｡゜｡＊｡゜｡＊\r\n"
              "☆体重 ('∀`)｛ 65.2kg〕 ☆体脂肪率 ('∀`)｛ 21.5%〕 \r\n"
              "☆体温('∀`)｛ 36.40℃〕 ☆体調 ( ･д⊂ヽ゛｛ 普　　通〕 \r\n");
    // Sleep as hours, and the date line first.
    EXPECT_EQ(Text(Shown(day), Choose({BlogItem::Sleep, BlogItem::RecordDate}, 1)),
              "日付:2007/01/15(月)\r\n●【記  録】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎\r\n◆睡眠時間...7.5時間 \r\n");
}

TEST(BlogText, TheTextTakesTheFieldsAsTypedNotTheStoredDay)
{
    DayRecord day = FullDay();
    // The source starts out matching the stored day and is then changed, so the two disagree as
    // they do while a user is typing.
    BlogDaySource source = Shown(day);
    source.weight = QStringLiteral("64.0");  // typed, not yet registered
    // An emptied steps field is still written when chosen, as 0, and the stored number is not used
    // in its place.
    source.steps = QString();
    EXPECT_EQ(Text(source, Choose({BlogItem::Weight, BlogItem::Steps})),
              kRecord0 + "●体重...64.0kg ●歩数...0 \r\n");
}

TEST(BlogText, DetailedMealsExercisesAndDiaryFollowTheMeasurements)
{
    DayRecord day = FullDay();
    // The three exercises add up to 95 + 500 + 60 = 655 kcal. Their durations cover the three
    // forms: 90 minutes with hours and minutes, 120 with hours alone, 45 with minutes alone.
    day.exercise_count = 3;
    day.exercises[0] = Exercise("1", "散歩", 600, 90, 95);
    day.exercises[1] = Exercise("2", "水泳", 700, 120, 500);
    // Only the swimming has a memo. In the detailed list it follows the space after the duration,
    // while an entry without a memo simply ends in that space.
    SetFieldBytes(day.exercises[1].memo, Sj("市民プール"));
    day.exercises[2] = Exercise("3", "体操", 900, 45, 60);
    // Weight stands for the record section here, so all four sections appear, each set off by an
    // empty line. The day's meals add up to 252 + 40 + 180 = 472 kcal.
    const auto all = {BlogItem::Weight, BlogItem::Meals, BlogItem::Exercises, BlogItem::Diary};
    EXPECT_EQ(Text(Shown(day), Choose(all)),
              kRecord0 + "●体重...65.2kg \r\n"
                         "\r\n" + kMeals0 + "一日合計：472Kcal\r\n"
                         "〔朝食〕\r\nごはん…252kc \r\n味噌汁…40kc \r\n〔夕食〕\r\n焼き魚…180kc 塩少なめ\r\n"
                         "\r\n" + kExercise0 + "一日合計：655Kcal\r\n"
                         "散歩…95kc(1時間30分) \r\n水泳…500kc(2時間) 市民プール\r\n体操…60kc(45分) \r\n"
                         "\r\n" + kDiary0 + "よく歩いた\r\n");
    // Compact: the exercises on one line with their durations.
    EXPECT_EQ(Text(Shown(day), Choose({BlogItem::Exercises}, 0, BlogMealListing::Compact)),
              kRecord0 + "\r\n" + kExercise0 + "一日合計：655Kcal\r\n散歩(1時間30分),水泳(2時間),体操(45分)\r\n\r\n");
}

TEST(BlogText, CompactMealsGetALabelAtEveryChangeOfMealTime)
{
    // A list of meals and the compact listing expected for it. The header and the day's total are
    // added by the loop.
    struct Case
    {
        const char *what;
        std::vector<MealItem> meals;
        std::string listing;
    };
    // Meals are listed in stored order and not gathered by meal time, so breakfast, snack,
    // breakfast needs three labels, even though the second breakfast at minute 430 is earlier than
    // the snack at 600.
    const Case cases[] = {
        {"breakfast and lunch",
         {Meal(0, 420, "ごはん", 252), Meal(0, 425, "味噌汁", 40), Meal(1, 720, "うどん", 300)},
         "〔朝食〕 ごはん,味噌汁\r\n〔昼食〕 うどん\r\n"},
        {"breakfast, snack, breakfast",
         {Meal(0, 420, "ごはん", 252), Meal(3, 600, "せんべい", 80), Meal(0, 430, "納豆", 100)},
         "〔朝食〕 ごはん\r\n〔間食〕 せんべい\r\n〔朝食〕 納豆\r\n"},
        {"no meals", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DayRecord day = Day("20070115");
        // The expected total is summed from the same meals: 252 + 40 + 300 = 592 for the first
        // case. Without meals it stays 0, and the header and total line are still written.
        int total = 0;
        for (const MealItem &meal : c.meals) {
            // The count serves as the next free index and is raised in the same step, so it ends
            // up equal to the number of meals.
            day.meals[std::size_t(day.meal_count++)] = meal;
            total += meal.kcal;
        }
        // The record header appears although no measurement was chosen, followed by an empty line
        // before the meals.
        EXPECT_EQ(Text(Shown(day), Choose({BlogItem::Meals}, 0, BlogMealListing::Compact)),
                  kRecord0 + "\r\n" + kMeals0 + "一日合計：" + std::to_string(total) + "Kcal\r\n" + c.listing + "\r\n");
    }
    // Detailed, the same breakfast, snack, breakfast: three labels on lines of their own.
    DayRecord day = Day("20070115");
    // The total is 252 + 80 + 100 = 432 kcal. Unlike the compact list, each meal has its own line
    // with its calories.
    day.meal_count = 3;
    day.meals[0] = Meal(0, 420, "ごはん", 252);
    day.meals[1] = Meal(3, 600, "せんべい", 80);
    day.meals[2] = Meal(0, 430, "納豆", 100);
    EXPECT_EQ(Text(Shown(day), Choose({BlogItem::Meals}, 2)),
              "★ 記　録 ゜｡＊｡゜｡゜｡＊｡｡゜＊｡｡＊｡｡゜｡｡＊｡゜＊｡゜｡゜｡＊｡｡゜｡＊｡゜｡＊\r\n\r\n"
              "★ 食　事 ゜｡＊｡゜＊｡｡＊｡｡゜｡｡＊｡゜｡＊｡ ｡゜｡＊゜｡＊＊｡｡｡｡゜｡ 　｡゜｡＊\r\n"
              "一日合計：432Kcal\r\n【朝食】\r\nごはん…252kc \r\n【間食】\r\nせんべい…80kc \r\n【朝食】\r\n納豆…100kc \r\n\r\n");
}

TEST(BlogText, ADiaryShowingItsPlaceholderIsLeftOut)
{
    // This day has no diary text, so Shown puts in the placeholder. Neither the diary's header nor
    // the placeholder may appear in the blog text.
    DayRecord day = Day("20070115", 58.3);
    EXPECT_EQ(Text(Shown(day), Choose({BlogItem::Weight, BlogItem::Diary})), kRecord0 + "●体重...58.3kg \r\n");
    // A diary of several lines keeps them as CR LF.
    BlogDaySource source = Shown(day);
    // The field holds a bare line feed between the lines, which the text has to turn into CR LF.
    source.diary = QStringLiteral("朝は晴れ\n夜は雨");
    EXPECT_EQ(Text(source, Choose({BlogItem::Diary})), kRecord0 + "\r\n" + kDiary0 + "朝は晴れ\r\n夜は雨\r\n");
}

TEST(BlogText, EveryStyleHasItsHeadersAndItemTexts)
{
    // One row per style, with the columns record, meals, exercises and diary. Styles 2 and 3 share
    // their headers and differ in how an item is written.
    const char *const headers[6][4] = {
        {"■■【記  録】■■■■■■■■■■■■■■■■■■■■■■■■■■■■", "■■【食  事】■■■■■■■■■■■■■■■■■■■■■■■■■■■■",
         "■■【運  動】■■■■■■■■■■■■■■■■■■■■■■■■■■■■", "■■【日  記】■■■■■■■■■■■■■■■■■■■■■■■■■■■■"},
        {"●【記  録】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎", "●【食  事】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎",
         "●【運  動】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎", "●【日  記】◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎●◎"},
        {"★ 記　録 ゜｡＊｡゜｡゜｡＊｡｡゜＊｡｡＊｡｡゜｡｡＊｡゜＊｡゜｡゜｡＊｡｡゜｡＊｡゜｡＊",
         "★ 食　事 ゜｡＊｡゜＊｡｡＊｡｡゜｡｡＊｡゜｡＊｡ ｡゜｡＊゜｡＊＊｡｡｡｡゜｡ 　｡゜｡＊",
         "★ 運　動 ｡゜｡＊｡゜｡｡＊｡＊｡｡｡＊｡＊｡｡゜｡｡゜゜｡＊｡｡｡＊｡＊｡｡゜｡＊｡゜｡｡＊",
         "★ 日　記 ゜｡＊｡゜｡＊｡｡｡＊｡｡＊｡＊｡｡゜｡｡゜゜｡＊｡゜｡＊｡゜＊｡｡＊｡｡｡＊｡｡＊"},
        {"★ 記　録 ゜｡＊｡゜｡゜｡＊｡｡゜＊｡｡＊｡｡゜｡｡＊｡゜＊｡゜｡゜｡＊｡｡゜｡＊｡゜｡＊",
         "★ 食　事 ゜｡＊｡゜＊｡｡＊｡｡゜｡｡＊｡゜｡＊｡ ｡゜｡＊゜｡＊＊｡｡｡｡゜｡ 　｡゜｡＊",
         "★ 運　動 ｡゜｡＊｡゜｡｡＊｡＊｡｡｡＊｡＊｡｡゜｡｡゜゜｡＊｡｡｡＊｡＊｡｡゜｡＊｡゜｡｡＊",
         "★ 日　記 ゜｡＊｡゜｡＊｡｡｡＊｡｡＊｡＊｡｡゜｡｡゜゜｡＊｡゜｡＊｡゜＊｡｡＊｡｡｡＊｡｡＊"},
        {"【記録】 ⊂(・∀・⊂⌒｀つ≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡333", "【食事】 ⊂(´)Д(｀⊂⌒｀つ≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡333",
         "【運動】 ⊂(ﾟﾛﾟ⊂⌒｀つ≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡333", "【日記】 ⊂[´Д`φ]⌒｀つ ≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡≡333"},
        {"【記録】 (＾-＾)b ……☆……☆……☆……☆……☆……☆……☆……☆……☆", "【食事】 (・0・)ﾉ ……☆……☆……☆……☆……☆……☆……☆……☆……☆",
         "【運動】 (’-’*) ……☆……☆……☆……☆……☆……☆……☆……☆……☆", "【日記】 (*＾＾*) ……☆……☆……☆……☆……☆……☆……☆……☆……☆"},
    };
    // The breakfast label of each style. Styles 2 and 3 use the same one, as do 4 and 5.
    const char *const labels[6] = {"〔朝食〕", "◇朝食◇", "【朝食】", "【朝食】", "◆朝食◆", "◆朝食◆"};
    // The weight in each style, including its closing space. Style 3 is the one that wraps the
    // value in brackets.
    const char *const weights[6] = {"●体重...65.2kg ", "◆体重...65.2kg ", "☆体重...65.2kg ",
                                    "☆体重 ('∀`)｛ 65.2kg〕 ", "◆体重...65.2kg ", "◆体重...65.2kg "};
    const DayRecord day = FullDay();
    const auto all = {BlogItem::Weight, BlogItem::Meals, BlogItem::Exercises, BlogItem::Diary};
    for (int style = 0; style < 6; ++style) {
        SCOPED_TRACE(style);
        // The text is searched for its parts here instead of being compared whole, as the layout
        // is covered by the other tests.
        const std::string detailed = Text(Shown(day), Choose(all, style));
        for (const char *header : headers[style])
            EXPECT_NE(detailed.find(std::string(header) + "\r\n"), std::string::npos) << header;
        // In the detailed list the label has a line of its own and the first meal starts the next
        // one.
        EXPECT_NE(detailed.find(std::string(labels[style]) + "\r\nごはん"), std::string::npos);
        EXPECT_NE(detailed.find(weights[style]), std::string::npos);
        const std::string compact = Text(Shown(day), Choose(all, style, BlogMealListing::Compact));
        // In the compact list the label and the meal names share a line, parted by a space, with
        // commas between the names.
        EXPECT_NE(compact.find(std::string(labels[style]) + " ごはん,味噌汁\r\n"), std::string::npos);
    }
}

TEST(BlogText, AnItemTheUserDoesNotRecordCannotBeChosen)
{
    // Keeps its place before the first stored value, since the rest of the test writes, reads and
    // removes settings.
    TestEnv env;
    DiaryHeader header = SampleHeader();
    // The user does not record body fat. All ten items are stored as chosen below, so the header
    // is the one reason for this item to be missing.
    header.item_body_fat = 0;
    for (int n = 1; n <= 10; ++n)
        SetSettingsValue(SettingsScope::User, "BROGCOPYITEM" + std::to_string(n), "1");
    // Style 4 and the compact listing, stored as 1, differ from what is read when no values are
    // stored, so the checks show that they were really read.
    SetSettingsValue(SettingsScope::User, "BROGSTYLE", "4");
    SetSettingsValue(SettingsScope::User, "BROGMEAL", "1");
    const BlogCopyChoice choice = ReadBlogCopyChoice(header);
    EXPECT_FALSE(choice.Has(BlogItem::BodyFat));
    EXPECT_TRUE(choice.Has(BlogItem::Weight));
    EXPECT_TRUE(choice.Has(BlogItem::Temperature));
    EXPECT_TRUE(choice.Has(BlogItem::RecordDate));
    EXPECT_EQ(choice.style, 4);
    EXPECT_EQ(choice.meals, BlogMealListing::Compact);
    const DayRecord day = FullDay();
    // The day passed in has a body fat value, so the word is missing because of the choice and not
    // for want of data.
    EXPECT_EQ(BuildBlogText(Shown(day), choice).indexOf(QStringLiteral("体脂肪率")), -1);

    // Stored back: the switched-off item as 0; missing values read as nothing chosen.
    StoreBlogCopyChoice(choice);
    // Item 2 is the body fat. Its stored 1 has been replaced by 0, because the choice is written
    // back as it was read, while item 3 keeps its 1.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGCOPYITEM2"), "0");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BROGCOPYITEM3"), "1");
    // The values are removed rather than set to 0, to test what reading gives when they are
    // absent.
    for (int n = 1; n <= 10; ++n)
        RemoveSettingsValue(SettingsScope::User, "BROGCOPYITEM" + std::to_string(n));
    RemoveSettingsValue(SettingsScope::User, "BROGSTYLE");
    const BlogCopyChoice none = ReadBlogCopyChoice(header);
    EXPECT_EQ(none.items, (std::array<bool, 10>{}));
    EXPECT_EQ(none.style, 0);
}
