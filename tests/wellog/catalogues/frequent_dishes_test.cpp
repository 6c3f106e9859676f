// The "よく使う" view of the food search: the most-used list of a diary, favourites kept per
// user across restarts, and entries the catalogue lost.

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "platform/text.h"
#include "support/catalogue_fixture.h"
#include "support/diary_fixture.h"
#include "support/dialog_controls.h"
#include "support/test_env.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/catalogues/dish_favourites.h"
#include "wellog/catalogues/food_search_dialog.h"
#include "wellog/users/diary_set.h"

namespace {

// A catalogue item as the meal entry stores it.
MealItem Eaten(const char *code, const char *name, int category, int time, double portions, int kind = 1)
{
    MealItem m = Meal(category, time, name, 100);
    // The code links the item to the catalogue; the name alone does not decide which dish is
    // counted.
    SetFieldBytes(m.food_code, code);
    m.kind = std::uint8_t(kind);
    // The one quantity argument lands in a field chosen by kind: portions for 1, grams for 2. For
    // kind 3, the handwritten dishes, it is dropped and both stay 0.
    m.portions = kind == 1 ? portions : 0.0;
    m.grams = kind == 2 ? portions : 0.0;
    return m;
}

DayRecord DayWith(const char *key, std::vector<MealItem> meals)
{
    DayRecord d = Day(key);
    // The count has to match the items copied below, and the list must fit the record's meals.
    d.meal_count = int(meals.size());
    for (std::size_t i = 0; i < meals.size(); ++i)
        d.meals[i] = meals[i];
    return d;
}

// Today is 2026-12-16: the 90 days start on 2026-09-18.
std::vector<DayRecord> FixtureDiary()
{
    // The first day lies one day before the window, so its three curries must not count. The
    // handwritten dish appears twice under 99999 and must not be listed, and neither may the
    // tomatoes of 12-20.
    return {
        DayWith("20260917", {Eaten("1", "カレーライス", 2, 1140, 1), Eaten("1", "カレーライス", 2, 1140, 1),
                             Eaten("1", "カレーライス", 2, 1140, 1)}),
        DayWith("20261201", {Eaten("3", "みそ汁", 0, 420, 1), Eaten("4", "焼き鮭", 2, 1150, 1)}),
        DayWith("20261210", {Eaten("3", "みそ汁", 0, 450, 1.5), Eaten("6", "キャベツ", 1, 720, 120, 2),
                             Eaten("99999", "手書きの煮物", 2, 1140, 1, 3)}),
        DayWith("20261215", {Eaten("3", "みそ汁", 0, 430, 2), Eaten("4", "焼き鮭", 2, 1150, 1),
                             Eaten("99999", "手書きの煮物", 2, 1140, 1, 3)}),
        DayWith("20261220", {Eaten("7", "ﾄﾏﾄ", 1, 720, 150, 2)}),  // after today
    };
}

} // namespace

TEST(FrequentDishes, MostUsedOfTheLast90DaysWithTheirLastPortion)
{
    const std::vector<FrequentDish> list = MostUsedDishes(FixtureDiary(), QDate(2026, 12, 16));
    // Left are code 3 with three uses, 4 with two and 6 with one.
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ("3", list[0].code);
    EXPECT_EQ(3, list[0].count);
    // The details come from the latest use, 12-15 at 07:10 with two portions, not from an average
    // or the first use.
    EXPECT_EQ(430, list[0].last.time_min);
    EXPECT_EQ(2.0, list[0].last.portions);
    EXPECT_EQ("4", list[1].code);
    EXPECT_EQ("6", list[2].code);
    EXPECT_EQ(120.0, list[2].last.grams);
    // Ties go to the more recent; the limit cuts.
    const auto two = MostUsedDishes(FixtureDiary(), QDate(2026, 12, 16), 10, 2);
    // In a window of 10 days code 3 has two uses, while 4 and 6 have one each. The tie goes to 4,
    // and the limit of 2 drops 6.
    ASSERT_EQ(2u, two.size());
    EXPECT_EQ("3", two[0].code);
    EXPECT_EQ("4", two[1].code);  // used 12-15, after the cabbage of 12-10
}

// Provides an open diary for user 5, the sample foods and rebuilt category lists. The dialog reads
// the shared diary, so it must be filled before a dialog is made.
class FrequentView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteSampleFoods(m_env);
        ASSERT_TRUE(RebuildCategoryLists());
        Diary().Header() = SampleHeader(5);
        Diary().Days() = FixtureDiary();
        Diary().SetOpen(true);
    }
    // The diary and the dish preset are shared state that outlives a test; left set, they would
    // leak into the next one.
    void TearDown() override
    {
        Diary().Reset();
        SetDishPreset(std::nullopt);
    }

    // Builds a new dialog on each call, so the lines come from stored favourites and the diary,
    // not from widgets of an earlier dialog. That is how the tests imitate a restart.
    QStringList FrequentLines()
    {
        FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
        dialog.SetMessageOwner(&m_owner);
        auto *list = Find<QListWidget>(dialog, "frequent");
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    TestEnv m_env;
    ScriptedOwner m_owner;
};

TEST_F(FrequentView, AFavouriteSurvivesARestartAndGoesWithItsCatalogueEntry)
{
    {
        // The dialog lives only inside this block; the favourite has to be on file once it is
        // gone.
        FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
        dialog.SetMessageOwner(&m_owner);
        auto *results = Find<QListWidget>(dialog, "results");
        const QList<QListWidgetItem *> found = results->findItems(QStringLiteral("さばの味噌煮"), Qt::MatchStartsWith);
        ASSERT_EQ(1, found.size());
        results->setCurrentItem(found[0]);
        Find<QPushButton>(dialog, "favourite")->click();
    }
    EXPECT_EQ(std::vector<std::string>{"5"}, ReadFavourites(5));
    const QStringList lines = FrequentLines();
    // One favourite comes first, then the three most-used dishes.
    ASSERT_EQ(4, lines.size());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("★ さばの味噌煮"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("みそ汁　2.0人分　朝食 07:10　（3回）"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("キャベツ　120.0g　昼食 12:00"))) << lines[3].toStdString();

    // The catalogue loses the dish: the list shows it no more, though the file still names it.
    WriteFoods(m_env, {{"カレーライス", '0', "ごはん"}, {"親子丼", '0', "ごはん"}, {"みそ汁", '0', "汁物"},
                       {"焼き鮭", '0', "魚"}});
    // The new catalogue ends at code 4. Codes 5 and 6 are gone, which takes away the favourite and
    // the cabbage and leaves みそ汁 and 焼き鮭.
    const QStringList after = FrequentLines();
    ASSERT_EQ(2, after.size());
    EXPECT_FALSE(after.join('|').contains(QStringLiteral("さばの味噌煮")));
    EXPECT_FALSE(after.join('|').contains(QStringLiteral("キャベツ")));
}

TEST_F(FrequentView, ADoubleClickChoosesTheDishWithItsLastPortionAndTime)
{
    RegisterCatalogueDialogs();
    // The handler plays the user while the modal call runs: it switches to the second tab and
    // activates the first line.
    SetDialogHandler(QStringLiteral("IDD_RYOURI_SEARCH"), [&](QDialog &dialog) {
        Find<QTabWidget>(dialog, "views")->setCurrentIndex(1);
        auto *list = Find<QListWidget>(dialog, "frequent");
        list->setCurrentRow(0);
        // The signal is emitted directly, so no mouse events are needed. The handler itself
        // returns 0, while the modal call is expected to give 1.
        emit list->itemActivated(list->item(0));
        return 0;
    });
    EXPECT_EQ(1, CreateModalDialog(nullptr, QStringLiteral("IDD_RYOURI_SEARCH")));
    ClearDialogHandlers();
    EXPECT_EQ("3", std::string(reinterpret_cast<const char *>(SelectedFood().data()), 1));
    // The meal entry of that dish takes how it was last eaten, once.
    const auto preset = TakeDishPreset("3");
    ASSERT_TRUE(preset);
    EXPECT_EQ(430, preset->time_min);
    EXPECT_EQ(0, preset->category);
    EXPECT_EQ(2.0, preset->portions);
    // Taking the preset used it up, so a second meal entry does not inherit it.
    EXPECT_FALSE(TakeDishPreset("3"));
    // A preset serves only its own dish.
    SetDishPreset(DishPreset{"3", 0, 430, 2.0, 0.0});
    // Asking for another dish also discards the preset, which is why the right code finds nothing
    // on the next line.
    EXPECT_FALSE(TakeDishPreset("4"));
    EXPECT_FALSE(TakeDishPreset("3"));
}
