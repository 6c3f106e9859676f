/*
 * Drives the food and exercise search and maintenance dialogs as a user would, with clicks and key
 * presses, and checks what they show, choose and store. The fixture writes sample tables, builds
 * the category lists from them and registers the dialogs; tests then find child widgets by object
 * name and act on them. Answers to message boxes are queued on a scripted owner before the action
 * that brings the message up, and the teardown checks that the queue was used up. Dialogs opened
 * by resource name are worked by a handler that has to be set before the opening call. The last
 * test stands apart from the fixture and runs on a copy of the staged catalogue.
 */
#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "controls/picture_controls.h"
#include "platform/text.h"
#include "support/catalogue_fixture.h"
#include "support/dialog_controls.h"
#include "support/test_env.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/catalogues/exercise_maintenance_dialog.h"
#include "wellog/catalogues/exercise_search_dialog.h"
#include "wellog/catalogues/food_maintenance_dialog.h"
#include "wellog/catalogues/food_search_dialog.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

// Returns the rows of a box in order, placeholder row included, so one comparison checks text,
// order and count together.
QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The names of the records listed (a line may show more than the name).
QStringList Lines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        // The bare name is read from Qt::UserRole, where a line stores one. An item without that
        // role gives an invalid QVariant, and then the visible text is taken as the name.
        const QVariant name = list->item(i)->data(Qt::UserRole);
        lines << (name.isValid() ? name.toString() : list->item(i)->text());
    }
    return lines;
}

// The literals are decoded as UTF-8, so the Japanese names in the tests can be written as plain
// strings.
QStringList L(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << QString::fromUtf8(text);
    return out;
}

// The typing field behind a named control. An editable combo box is tried first, because its line
// edit is a child of the box and does not carry the box's name; other names are looked up as plain
// line edits.
QLineEdit *Edit(const QWidget &dialog, const char *name)
{
    if (auto *box = dialog.findChild<QComboBox *>(QString::fromLatin1(name)))
        return box->lineEdit();
    return Find<QLineEdit>(dialog, name);
}

// Types a keyword and presses Enter in the keyword box.
void SearchFor(const QWidget &dialog, const char *keyword)
{
    QLineEdit *edit = Edit(dialog, "keyword");
    // setText replaces the whole text, so a second search does not append to the keyword left by
    // the first.
    edit->setText(QString::fromUtf8(keyword));
    QTest::keyClick(edit, Qt::Key_Return);
}

// Cuts the name out of the raw record of the chosen food: 50 bytes from offset 5, so the buffer
// has to hold at least 55. The bytes are CP932, in which みそ汁 takes 6; the padding behind it is
// trimmed before the conversion to UTF-8.
std::string SelectedFoodName()
{
    std::string name(reinterpret_cast<const char *>(SelectedFood().data()) + 5, 50);
    CutStringSpace(name);
    return Cp932ToUtf8(name);
}

// GoogleTest builds a new fixture object for each test, so what one test writes through its
// environment is set up afresh for the next.
class CatalogueDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The foods come before the rebuild because the category lists are made from them. A test
        // that writes other foods and looks at categories has to rebuild again.
        WriteSampleFoods(m_env);
        ASSERT_TRUE(RebuildCategoryLists());
        // Starting counters for foods and exercises. Storing a food later turns the 8 into 9,
        // storing an exercise turns the 4 into 5, and the tests check that the other one stays
        // put.
        WriteCounters(m_env, "8", "4");
        // 歩く is given twice and not in neighbouring rows, which lets the tests check that a
        // category is offered once yet lists both of its exercises.
        WriteExercises(m_env, {{"歩く", "散歩", "3.0"}, {"休む", "睡眠（夜）", "0.0"}, {"走る", "ジョギング", "6.0"},
                               {"歩く", "早歩き", "4.0"}});
        RegisterCatalogueDialogs();
    }
    void TearDown() override
    {
        // The handlers capture locals of the test body by reference, so they must not outlive the
        // test.
        ClearDialogHandlers();
        // A message that was expected but did not come up fails the test here, even if the other
        // checks passed.
        EXPECT_TRUE(m_owner.AllAnswered());
    }

    TestEnv m_env;
    ScriptedOwner m_owner;
};

} // namespace

// Walks down the three category levels and back up. A box is enabled only when the level above has
// a chosen value with subcategories, and the result list follows the choices without a search
// button.
TEST_F(CatalogueDialogs, FoodSearchCascadesItsCategoryBoxes)
{
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    dialog.SetMessageOwner(&m_owner);
    dialog.show();
    auto *first = Find<QComboBox>(dialog, "category1");
    auto *second = Find<QComboBox>(dialog, "category2");
    auto *third = Find<QComboBox>(dialog, "category3");
    auto *results = Find<QListWidget>(dialog, "results");
    EXPECT_EQ(QStringLiteral("料理・食品の検索"), dialog.windowTitle());
    EXPECT_TRUE(Find<QRadioButton>(dialog, "kind0")->isChecked());
    // Row 0 is the placeholder, so the real categories begin at index 1: 魚 is 1, 汁物 is 2.
    EXPECT_EQ(L({"--分類１--", "魚", "汁物", "ごはん"}), Items(first));
    EXPECT_EQ(L({"--分類２--"}), Items(second));
    EXPECT_EQ(L({"--分類３--"}), Items(third));
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(L({"さばの味噌煮", "みそ汁", "カレーライス", "焼き鮭", "親子丼"}), Lines(results));
    EXPECT_EQ(Find<QComboBox>(dialog, "keyword"), dialog.focusWidget());

    first->setCurrentIndex(2);  // 汁物 has no second level
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(L({"みそ汁"}), Lines(results));
    // With the second level disabled, Enter skips it and goes straight to the keyword; further
    // down, with 魚 chosen, the same key stops at the second box.
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(Find<QComboBox>(dialog, "keyword"), dialog.focusWidget());

    first->setCurrentIndex(1);  // 魚
    EXPECT_TRUE(second->isEnabled());
    EXPECT_FALSE(third->isEnabled());
    EXPECT_EQ(L({"--分類２--", "煮る", "焼き"}), Items(second));
    EXPECT_EQ(L({"さばの味噌煮", "焼き鮭"}), Lines(results));
    // The Enter above left the focus on the keyword, so it is put back before the next move is
    // checked.
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(second, dialog.focusWidget());

    second->setCurrentIndex(2);  // 焼き
    EXPECT_TRUE(third->isEnabled());
    EXPECT_EQ(L({"--分類３--", "鮭"}), Items(third));
    EXPECT_EQ(L({"焼き鮭"}), Lines(results));

    // The second-level placeholder leaves the list alone; the first-level one searches.
    first->setCurrentIndex(1);
    // Index 1 is 煮る. With the third level on its placeholder, everything under 煮る is listed, which
    // is one food.
    second->setCurrentIndex(1);
    third->setCurrentIndex(0);
    EXPECT_EQ(L({"さばの味噌煮"}), Lines(results));
    second->setCurrentIndex(0);
    EXPECT_FALSE(third->isEnabled());
    // A new search for 魚 would list two foods, さばの味噌煮 and 焼き鮭. Still seeing one shows that the
    // second-level placeholder started no search.
    EXPECT_EQ(L({"さばの味噌煮"}), Lines(results));
    first->setCurrentIndex(0);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(5, results->count());

    // The other kind brings its own categories and placeholders.
    Find<QRadioButton>(dialog, "kind1")->click();
    EXPECT_EQ(L({"--分類１--", "野菜", "肉"}), Items(first));
    EXPECT_EQ(L({"キャベツ", "鶏むね肉", "ﾄﾏﾄ"}), Lines(results));
}

// The results show each food's energy and measure and how many there are; the food named
// by the keyword comes first, then those beginning with it. A search opened to resume
// (after an entry was cancelled) shows the search of the food chosen last again.
TEST_F(CatalogueDialogs, FoodResultsShowEnergyAndCountAndPutTheNamedFoodFirst)
{
    // Takes the place of the fixture's foods. The last value is the energy. カレーライス is written
    // first but has to come last for ライス, so file order cannot pass for the ranking.
    WriteFoods(m_env, {{"カレーライス", '0', "ごはん", "", "", "", "700"},
                       {"ライスコロッケ", '0', "揚げ物", "", "", "", "300"},
                       {"ライス", '0', "ごはん", "", "", "", "250"},
                       {"みそ汁", '0', "汁物", "", "", "", "40"}});
    ASSERT_TRUE(RebuildCategoryLists());
    {
        // The inner block destroys this dialog before the next ones are built, so what they resume
        // with has to come from state kept outside the dialog.
        FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
        dialog.SetMessageOwner(&m_owner);
        dialog.show();
        auto *results = Find<QListWidget>(dialog, "results");
        SearchFor(dialog, "ライス");
        // Three ranks: the name equal to the keyword, the name beginning with it, then the name
        // that only contains it. みそ汁 does not match and drops out.
        EXPECT_EQ(L({"ライス", "ライスコロッケ", "カレーライス"}), Lines(results));
        EXPECT_EQ(QStringLiteral("ライス　250kcal／1人前"), results->item(0)->text());
        EXPECT_EQ(QStringLiteral("3件"), Find<QLabel>(dialog, "matchCount")->text());
        // Row 1 is ライスコロッケ. Choosing it with Enter leaves the food and its search for the resumed
        // dialog below to pick up.
        results->setCurrentRow(1);
        QTest::keyClick(results, Qt::Key_Return);
        EXPECT_EQ("ライスコロッケ", SelectedFoodName());
    }
    // Resumed, the keyword ライス returns with its 3 matches and row 1, the food chosen last, is
    // current. Fresh, the keyword is empty, all 4 foods are listed and currentRow is -1. Running
    // the fresh case second shows that resuming does not stick.
    for (bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "resumed" : "fresh");
        FoodSearchDialog dialog(FoodSearchDialog::Mode::Search, nullptr, resume);
        dialog.show();
        auto *results = Find<QListWidget>(dialog, "results");
        EXPECT_EQ(resume ? QStringLiteral("ライス") : QString(), Edit(dialog, "keyword")->text());
        EXPECT_EQ(resume ? 3 : 4, results->count());
        EXPECT_EQ(resume ? 1 : -1, results->currentRow());
    }
}

// A keyword that matches no dish leads to the offer to search the materials. Kind 0 stands for
// dishes and 1 for materials, the same numbers as in the radio button names.
TEST_F(CatalogueDialogs, AKeywordFoundOnlyAmongMaterialsIsFoundAfterOneYes)
{
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    dialog.SetMessageOwner(&m_owner);
    dialog.show();
    // The question comes up while the Enter key is being handled, so its answer has to be queued
    // before the search starts.
    m_owner.Expect(MsgResult::Yes, "料理･食品には見つかりませんでした。\n食品素材を検索しますか？", "料理･食品の検索");
    SearchFor(dialog, "キャベツ");
    EXPECT_EQ(1, dialog.Kind());
    EXPECT_TRUE(Find<QRadioButton>(dialog, "kind1")->isChecked());
    auto *results = Find<QListWidget>(dialog, "results");
    EXPECT_EQ(L({"キャベツ"}), Lines(results));
    // A keyword search that finds something moves the focus to the results with the first line
    // current, so a second Enter can choose it at once.
    EXPECT_EQ(results, dialog.focusWidget());
    EXPECT_EQ(0, results->currentRow());
    EXPECT_EQ("キャベツ", ReadKeywordHistory()[0]);
    // Two kinds were searched, but the keyword is remembered once.
    EXPECT_EQ(L({"キャベツ"}), Items(Find<QComboBox>(dialog, "keyword")));
    EXPECT_EQ(QStringLiteral("キャベツ"), Edit(dialog, "keyword")->text());

    // Found nowhere: the retry among dishes says so and the dialog goes back to materials.
    m_owner.Expect(MsgResult::Yes, "食品素材には見つかりませんでした。\n料理･食品を検索しますか？")
        .Expect(MsgResult::Ok, "料理･食品にも見つかりませんでした。", "料理･食品の検索");
    SearchFor(dialog, "ラーメン");
    EXPECT_EQ(1, dialog.Kind());
    EXPECT_EQ(0, results->count());
    EXPECT_EQ(Find<QComboBox>(dialog, "keyword"), dialog.focusWidget());

    // Automatic searches never ask.
    Find<QComboBox>(dialog, "category1")->setCurrentIndex(1);
    // The keyword ラーメン still counts when a category is chosen: キャベツ belongs to 野菜, yet nothing is
    // listed. No answer is queued, since this search is not expected to ask.
    EXPECT_EQ(0, results->count());
    EXPECT_FALSE(Find<QPushButton>(dialog, "select")->isEnabled());
}

// The reverse start: from dishes, a failed retry among materials has to restore the kind and also
// the category box that goes with it. Answering No keeps the kind and shows an empty list.
TEST_F(CatalogueDialogs, AKeywordFoundNowhereEndsBackOnDishesAndNoLeavesTheListEmpty)
{
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    dialog.SetMessageOwner(&m_owner);
    dialog.show();
    m_owner.Expect(MsgResult::Yes, "料理･食品には見つかりませんでした。\n食品素材を検索しますか？")
        .Expect(MsgResult::Ok, "食品素材にも見つかりませんでした。", "料理･食品の検索");
    SearchFor(dialog, "ラーメン");
    EXPECT_EQ(0, dialog.Kind());
    EXPECT_TRUE(Find<QRadioButton>(dialog, "kind0")->isChecked());
    EXPECT_EQ(L({"--分類１--", "魚", "汁物", "ごはん"}), Items(Find<QComboBox>(dialog, "category1")));

    m_owner.Expect(MsgResult::No, "料理･食品には見つかりませんでした。\n食品素材を検索しますか？");
    SearchFor(dialog, "キャベツ");
    EXPECT_EQ(0, dialog.Kind());
    EXPECT_EQ(0, Find<QListWidget>(dialog, "results")->count());

    // An "@" would split the query: the keyword is refused and not remembered.
    m_owner.Expect(MsgResult::Ok, "キーワードに「@」は使えません。", "料理･食品の検索");
    SearchFor(dialog, "a@b");
    // The newest keyword is first. キャベツ was kept although its offer was declined, a@b is absent,
    // and an unused place reads as an empty string.
    EXPECT_EQ("キャベツ", ReadKeywordHistory()[0]);
    EXPECT_EQ("ラーメン", ReadKeywordHistory()[1]);
    EXPECT_EQ("", ReadKeywordHistory()[2]);
}

// Matching cannot go character by character: the half-width ｷｬﾍﾞﾂ has 5 characters because its
// voicing mark stands alone, while キャベツ has 4.
TEST_F(CatalogueDialogs, HalfWidthAndFullWidthKatakanaFindEachOther)
{
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    dialog.SetMessageOwner(&m_owner);
    dialog.show();
    // Materials are chosen first; from dishes, this keyword would bring up the question about the
    // other kind, for which no answer is queued.
    Find<QRadioButton>(dialog, "kind1")->click();
    auto *results = Find<QListWidget>(dialog, "results");
    SearchFor(dialog, "ｷｬﾍﾞﾂ");
    EXPECT_EQ(L({"キャベツ"}), Lines(results));
    SearchFor(dialog, "トマト");
    EXPECT_EQ(L({"ﾄﾏﾄ"}), Lines(results));
    Find<QRadioButton>(dialog, "kind0")->click();
    SearchFor(dialog, "カレー");  // the keyword field holds "ｶﾚｰ", the name "カレー"
    EXPECT_EQ(L({"カレーライス"}), Lines(results));
}

// Damage is added step by step: first a missing category list, then an unreadable food table, then
// an unreadable exercise table. The dialogs still have to open and show what is left.
TEST_F(CatalogueDialogs, MissingListsAndAnUnreadableCatalogueLeaveTheSearchUsable)
{
    // Without the first-level list the box is left with its placeholder, while the keyword search
    // still works because it reads the foods themselves.
    QFile::remove(m_env.Path(QStringLiteral("分類1.DAT")));
    {
        FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
        dialog.SetMessageOwner(&m_owner);
        EXPECT_EQ(L({"--分類１--"}), Items(Find<QComboBox>(dialog, "category1")));
        SearchFor(dialog, "親子");
        EXPECT_EQ(L({"親子丼"}), Lines(Find<QListWidget>(dialog, "results")));
    }
    m_env.WriteFile(QStringLiteral("料理食品.DBF"), "not a table");
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    dialog.SetMessageOwner(&m_owner);
    SearchFor(dialog, "親子");  // no result and no offer of the other kind
    EXPECT_EQ(0, Find<QListWidget>(dialog, "results")->count());
    EXPECT_FALSE(Find<QPushButton>(dialog, "select")->isEnabled());

    m_env.WriteFile(QStringLiteral("運動種目.DBF"), "not a table");
    ExerciseSearchDialog exercises(ExerciseSearchDialog::Mode::Search);
    // The one row left is the entry for the whole catalogue, which does not come from the table.
    EXPECT_EQ(1, Find<QComboBox>(exercises, "category")->count());
    EXPECT_EQ(0, Find<QListWidget>(exercises, "results")->count());
}

// The result code of the search tells the caller what was chosen: 1 for a dish, 2 for a material,
// 0 when cancelled. The food itself is handed over through the shared selected record.
TEST_F(CatalogueDialogs, ChoosingAResultLeavesItInTheSelectedFoodAndTellsItsKind)
{
    SetDialogHandler(QStringLiteral("IDD_RYOURI_SEARCH"), [&](QDialog &d) {
        // The handler receives a plain QDialog. The cast to a reference throws if another type was
        // registered under this name, so a wrong registration fails the test.
        auto &dialog = dynamic_cast<FoodSearchDialog &>(d);
        dialog.SetMessageOwner(&m_owner);
        auto *results = Find<QListWidget>(dialog, "results");
        // With no line chosen "選択" does nothing.
        results->setCurrentRow(-1);
        Find<QPushButton>(dialog, "select")->click();
        EXPECT_TRUE(dialog.isVisible());
        // 鶏むね is a material and the dialog starts on dishes, so the offer to switch comes up and
        // has to be accepted before the Enter below can choose the food.
        m_owner.Expect(MsgResult::Yes);
        SearchFor(dialog, "鶏むね");
        QTest::keyClick(results, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        return 0;
    });
    EXPECT_EQ(2, CreateModalDialog(nullptr, QStringLiteral("IDD_RYOURI_SEARCH")));
    EXPECT_EQ("鶏むね肉", SelectedFoodName());

    SetDialogHandler(QStringLiteral("IDD_RYOURI_SEARCH"), [&](QDialog &dialog) {
        auto *results = Find<QListWidget>(dialog, "results");
        // The row is set by hand because emitting the signal directly, unlike a real double click,
        // does not move the current row.
        results->setCurrentRow(1);  // みそ汁
        emit results->itemDoubleClicked(results->item(1));
        return 0;
    });
    EXPECT_EQ(1, CreateModalDialog(nullptr, QStringLiteral("IDD_RYOURI_SEARCH")));
    EXPECT_EQ("みそ汁", SelectedFoodName());

    SetDialogHandler(QStringLiteral("IDD_RYOURI_SEARCH"), [&](QDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // The handler returns 5, but the opening call gives 0: the result of the closed dialog is
        // what counts, not the handler's value.
        return 5;
    });
    EXPECT_EQ(0, CreateModalDialog(nullptr, QStringLiteral("IDD_RYOURI_SEARCH")));

    // Checks inside a handler that is not called would pass unnoticed, so the flag proves that the
    // tip was opened.
    bool tipShown = false;
    SetDialogHandler(QStringLiteral("IDD_POINT1"), [&](QDialog &tip) {
        EXPECT_EQ(QStringLiteral("料理・食品検索のワンポイント"), tip.windowTitle());
        EXPECT_EQ(QStringLiteral("IDB_POINT1"), Find<BmpDraw>(tip, "page")->Text());
        Find<QPushButton>(tip, "close")->click();
        tipShown = true;
        return 0;
    });
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    Find<QPushButton>(dialog, "advice")->click();
    EXPECT_TRUE(tipShown);
}

TEST_F(CatalogueDialogs, DeletingFoodsAtRecords4And7And9TakesExactlyThose)
{
    std::vector<FoodRow> rows;
    // The names are numbered so that their sorted order equals their record order; row n of the
    // list is then record n.
    static const char *names[] = {"F00", "F01", "F02", "F03", "F04", "F05", "F06", "F07", "F08", "F09", "F10", "F11"};
    for (const char *name : names)
        rows.push_back({name, '0', "x"});
    WriteFoods(m_env, rows);

    FoodSearchDialog dialog(FoodSearchDialog::Mode::Delete);
    dialog.SetMessageOwner(&m_owner);
    dialog.show();
    EXPECT_EQ(QStringLiteral("料理・食品の削除"), dialog.windowTitle());
    auto *results = Find<QListWidget>(dialog, "results");
    ASSERT_EQ(12, results->count());
    SearchFor(dialog, "ZZZ");  // no offer of the other kind here
    EXPECT_FALSE(Find<QPushButton>(dialog, "delete")->isEnabled());
    // The search for ZZZ emptied the list. An empty keyword lists the 12 foods again, which the
    // row numbers below depend on.
    Edit(dialog, "keyword")->clear();
    Find<QPushButton>(dialog, "search")->click();

    // Clears any line the search may have selected, so that the complaint about an empty selection
    // is the one that appears.
    results->clearSelection();
    m_owner.Expect(MsgResult::Ok, "データが選択されていません。", "削除");
    Find<QPushButton>(dialog, "delete")->click();

    // Gaps between the rows bring out shifting positions. Removing 4, 7 and 9 one after another
    // from a shrinking list would take F04, F08 and F11 instead of F04, F07 and F09.
    for (int row : {4, 7, 9})
        results->item(row)->setSelected(true);
    const std::string question = "選択されたデータを削除します。\n\nよろしいですか？\n※削除されたデータは復活できません。";
    m_owner.Expect(MsgResult::No, question, "料理・食品の削除");
    Find<QPushButton>(dialog, "delete")->click();
    // Buttons count from 0, so 1 is the second one.
    EXPECT_EQ(1, m_owner.shown().back().message.defaultButton) << "No is the default";
    // The table is read back, which shows that No left the stored foods alone and not just the
    // list on screen.
    EXPECT_EQ(12u, FoodNames().size());

    m_owner.Expect(MsgResult::Yes, question);
    Find<QPushButton>(dialog, "delete")->click();
    EXPECT_EQ(1, dialog.result());
    EXPECT_EQ((std::vector<std::string>{"F00", "F01", "F02", "F03", "F05", "F06", "F08", "F10", "F11"}), FoodNames());
}

// Uses the exercise search once for choosing and once for deleting. The list is not in record
// order, so both have to find the record behind a row.
TEST_F(CatalogueDialogs, ExerciseSearchListsACategoryAndChoosesAnExercise)
{
    SetDialogHandler(QStringLiteral("IDD_SPORTS_SEARCH"), [&](QDialog &dialog) {
        EXPECT_EQ(QStringLiteral("運動種目の検索"), dialog.windowTitle());
        auto *category = Find<QComboBox>(dialog, "category");
        auto *results = Find<QListWidget>(dialog, "results");
        EXPECT_EQ(L({"------------ 全ての運動種目 ------------", "走る", "歩く", "休む"}), Items(category));
        EXPECT_EQ(L({"ジョギング", "散歩", "睡眠（夜）", "早歩き"}), Lines(results));
        // Index 0 covers the whole catalogue, so index 2 is 歩く, whose exercises were written first
        // and last.
        category->setCurrentIndex(2);
        EXPECT_EQ(L({"散歩", "早歩き"}), Lines(results));
        EXPECT_EQ(category, dialog.focusWidget());
        QTest::keyClick(category, Qt::Key_Return);
        EXPECT_EQ(results, dialog.focusWidget());
        results->setCurrentRow(1);
        QTest::keyClick(results, Qt::Key_Return);
        return 0;
    });
    EXPECT_EQ(1, CreateModalDialog(nullptr, QStringLiteral("IDD_SPORTS_SEARCH")));
    // The chosen exercise is kept as a raw record and is decoded to check its fields. 早歩き was the
    // fourth exercise written, which matches the code "4".
    const auto chosen = DecodeExerciseRecord(SelectedExercise().data(), SelectedExercise().size());
    EXPECT_EQ(Sj("早歩き"), chosen->name);
    EXPECT_EQ("4", chosen->code);
    EXPECT_EQ(4.0, chosen->rmr);

    SetDialogHandler(QStringLiteral("IDD_SPORTS_DELETE"), [&](QDialog &d) {
        auto &dialog = dynamic_cast<ExerciseSearchDialog &>(d);
        dialog.SetMessageOwner(&m_owner);
        EXPECT_EQ(QStringLiteral("運動種目の削除"), dialog.windowTitle());
        EXPECT_EQ(QStringLiteral("--------- 全ての運動種目 ---------"), Find<QComboBox>(dialog, "category")->itemText(0));
        auto *results = Find<QListWidget>(dialog, "results");
        // Rows 0 and 2 show ジョギング and 睡眠（夜）, the third and second records. Taking the rows for
        // record positions would delete 散歩 and ジョギング instead.
        results->item(0)->setSelected(true);
        results->item(2)->setSelected(true);
        m_owner.Expect(MsgResult::Yes,
                       "選択された運動種目を削除します。\n\nよろしいですか？\n※削除されたデータは復活できません。",
                       "運動種目の削除");
        Find<QPushButton>(dialog, "delete")->click();
        return 0;
    });
    EXPECT_EQ(1, CreateModalDialog(nullptr, QStringLiteral("IDD_SPORTS_DELETE")));
    EXPECT_EQ((std::vector<std::string>{"散歩", "早歩き"}), ExerciseNames());
}

// Numbers in exercise names sort as numbers; a keyword narrows the list, the exercise it
// names first.
TEST_F(CatalogueDialogs, ExerciseSearchSortsNumbersAsNumbersAndTakesAKeyword)
{
    // Sorted as plain text, 16 would come before 6.4, and 8.4km before 8km because the point sorts
    // before the letter k.
    WriteExercises(m_env, {{"走る", "ランニング（時速16km）", "14.5"}, {"走る", "ランニング（時速6.4km）", "6.0"},
                           {"走る", "ランニング（時速8km）", "8.3"},   {"走る", "ランニング（時速8.4km）", "9.0"},
                           {"走る", "ジョギング", "7.0"},              {"走る", "ランニング", "8.0"}});
    SetDialogHandler(QStringLiteral("IDD_SPORTS_SEARCH"), [&](QDialog &dialog) {
        auto *results = Find<QListWidget>(dialog, "results");
        EXPECT_EQ(L({"ジョギング", "ランニング", "ランニング（時速6.4km）", "ランニング（時速8km）",
                     "ランニング（時速8.4km）", "ランニング（時速16km）"}),
                  Lines(results));
        EXPECT_EQ(QStringLiteral("6件"), Find<QLabel>(dialog, "matchCount")->text());
        SearchFor(dialog, "時速8");
        // Only a speed beginning with 8 matches: 時速16km and 時速6.4km do not contain 時速8.
        EXPECT_EQ(L({"ランニング（時速8km）", "ランニング（時速8.4km）"}), Lines(results));
        EXPECT_EQ(results, dialog.focusWidget());
        SearchFor(dialog, "ランニング");
        // Five of the six names contain the keyword; ジョギング does not.
        EXPECT_EQ(5, results->count());
        EXPECT_EQ(QStringLiteral("ランニング"), Lines(results).front());
        return 0;
    });
    // The handler searches but chooses nothing, so no exercise is reported.
    EXPECT_EQ(0, CreateModalDialog(nullptr, QStringLiteral("IDD_SPORTS_SEARCH")));
}

// Fills in the form by keyboard, stores a dish, then stores a material under a new category. After
// a successful entry the form is cleared and the category boxes offer what was just added, under
// its own kind only.
TEST_F(CatalogueDialogs, FoodMaintenanceStoresAnEntryAndOffersItsCategoryNextTime)
{
    FoodMaintenanceDialog dialog;
    dialog.SetMessageOwner(&m_owner);
    dialog.show();
    EXPECT_EQ(QStringLiteral("料理・食品の作成"), dialog.windowTitle());
    auto *first = Find<QComboBox>(dialog, "category1");
    auto *second = Find<QComboBox>(dialog, "category2");
    // These boxes have no placeholder row, unlike those of the search, so index 0 is already 魚.
    EXPECT_EQ(L({"魚", "汁物", "ごはん"}), Items(first));
    EXPECT_EQ(Find<QLineEdit>(dialog, "name"), dialog.focusWidget());
    // The amount applies to materials only, so it is closed while dishes are being entered.
    EXPECT_FALSE(Find<QLineEdit>(dialog, "amount")->isEnabled());

    // Choosing a first-level value offers its second-level values.
    first->setCurrentIndex(0);
    EXPECT_EQ(L({"煮る", "焼き"}), Items(second));

    Find<QLineEdit>(dialog, "name")->setText(QStringLiteral("鯛の塩焼き"));
    QTest::keyClick(Find<QLineEdit>(dialog, "name"), Qt::Key_Return);
    EXPECT_EQ(first, dialog.focusWidget());
    second->setEditText(QStringLiteral("焼き"));
    Find<QLineEdit>(dialog, "keyword1")->setText(QStringLiteral("タイ"));
    // Up from the keyword goes to the name, although Enter from the name leads to the first
    // category.
    QTest::keyClick(Find<QLineEdit>(dialog, "keyword1"), Qt::Key_Up);
    EXPECT_EQ(Find<QLineEdit>(dialog, "name"), dialog.focusWidget());
    auto *kcal = Find<QLineEdit>(dialog, "kcal");
    kcal->setFocus();
    // The digits are typed one by one, so they pass through the box's own key handling, which
    // setText would bypass.
    QTest::keyClicks(kcal, "180");
    QTest::keyClick(kcal, Qt::Key_Return);
    EXPECT_EQ(Find<QLineEdit>(dialog, "memo"), dialog.focusWidget());

    m_owner.Expect(MsgResult::Yes, "「鯛の塩焼き」を\n新しく書込みます。\n\nよろしいですか？", "書き込み");
    // Enter moved the focus to the memo, but the key is sent to the calories box itself. There
    // Down registers, while Enter only moves on.
    QTest::keyClick(kcal, Qt::Key_Down);  // the down arrow from the calories registers
    // Two fields of five characters: the food counter went from 8 to 9, the exercise counter stays
    // at 4.
    EXPECT_EQ("9    4    ", Counters());
    EXPECT_TRUE(Find<QLineEdit>(dialog, "name")->text().isEmpty());
    EXPECT_TRUE(first->currentText().isEmpty());
    const auto names = FoodNames();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "鯛の塩焼き"));

    // A food material needs its usual amount; the rebuilt lists offer the new category.
    Find<QRadioButton>(dialog, "kind1")->click();
    // findChildren gives the labels in the order of the child tree, so this check relies on the
    // name label being the first one in the form.
    EXPECT_EQ(QStringLiteral("食品素材名"), dialog.findChildren<QLabel *>().at(0)->text());
    EXPECT_TRUE(Find<QLineEdit>(dialog, "amount")->isEnabled());
    Find<QLineEdit>(dialog, "name")->setText(QStringLiteral("たい"));
    first->setEditText(QStringLiteral("魚介"));
    Find<QLineEdit>(dialog, "kcal")->setText(QStringLiteral("142"));
    m_owner.Expect(MsgResult::Ok, "目安分量を入力してください。", "登録");
    Find<QPushButton>(dialog, "register")->click();
    // The refused entry puts the focus on the missing value, and the rest of the form stays filled
    // in, so adding the amount is enough to register.
    EXPECT_EQ(Find<QLineEdit>(dialog, "amount"), dialog.focusWidget());
    Find<QLineEdit>(dialog, "amount")->setText(QStringLiteral("80.0"));
    m_owner.Expect(MsgResult::Yes);
    Find<QPushButton>(dialog, "register")->click();
    // 魚介 did not exist before. It is offered for materials, and the dishes checked next do not
    // show it.
    EXPECT_EQ(L({"魚介", "野菜", "肉"}), Items(first));
    Find<QRadioButton>(dialog, "kind0")->click();
    EXPECT_EQ(L({"魚", "汁物", "ごはん"}), Items(first));
}

// The form opens the food search itself and takes over the chosen food together with its kind.
TEST_F(CatalogueDialogs, FoodMaintenanceFillsTheFormFromTheSearch)
{
    // This runs nested inside the click on the form's search button, which returns only after the
    // search has closed; the fields can therefore be checked right after the click.
    SetDialogHandler(QStringLiteral("IDD_RYOURI_SEARCH"), [&](QDialog &dialog) {
        Find<QRadioButton>(dialog, "kind1")->click();
        Find<QListWidget>(dialog, "results")->setCurrentRow(0);  // キャベツ
        Find<QPushButton>(dialog, "select")->click();
        return 0;
    });
    FoodMaintenanceDialog dialog;
    dialog.SetMessageOwner(&m_owner);
    Find<QPushButton>(dialog, "search")->click();
    EXPECT_EQ(1, dialog.Kind());
    EXPECT_EQ(QStringLiteral("キャベツ"), Find<QLineEdit>(dialog, "name")->text());
    EXPECT_EQ(QStringLiteral("野菜"), Find<QComboBox>(dialog, "category1")->currentText());
    EXPECT_EQ(QStringLiteral("葉"), Find<QComboBox>(dialog, "category2")->currentText());
    // The second level is filled with the choices that belong to 野菜, not just with the value of
    // the loaded food.
    EXPECT_EQ(L({"葉", "実"}), Items(Find<QComboBox>(dialog, "category2")));
    EXPECT_EQ(QStringLiteral("23"), Find<QLineEdit>(dialog, "kcal")->text());
    EXPECT_EQ(QStringLiteral("100.0"), Find<QLineEdit>(dialog, "amount")->text());
    EXPECT_EQ(QStringLiteral("1人前"), Find<QLineEdit>(dialog, "guide")->text());

    // Replaces the handler set before under the same name. Inside it, dialog means the search and
    // hides the form of the outer scope.
    SetDialogHandler(QStringLiteral("IDD_RYOURI_SEARCH"), [&](QDialog &dialog) {
        Find<QListWidget>(dialog, "results")->setCurrentRow(0);  // さばの味噌煮
        Find<QPushButton>(dialog, "select")->click();
        return 0;
    });
    Find<QPushButton>(dialog, "search")->click();
    EXPECT_EQ(0, dialog.Kind());
    // The 100.0 of キャベツ must not stay behind when a dish is loaded into the same form.
    EXPECT_TRUE(Find<QLineEdit>(dialog, "amount")->text().isEmpty());
    EXPECT_EQ(QStringLiteral("甘め"), Find<QLineEdit>(dialog, "memo")->text());
    EXPECT_EQ(QStringLiteral("煮る"), Find<QComboBox>(dialog, "category2")->currentText());

    // The menu command's dialog closes with -1.
    SetDialogHandler(QStringLiteral("IDD_RYOURI_MENTE"), [&](QDialog &d) {
        Find<QPushButton>(d, "cancel")->click();
        return 0;
    });
    EXPECT_EQ(-1, OpenFoodMaintenance(nullptr));
}

// Enter leads from the name to the category to the last field, where it registers. The form then
// returns to its starting state with the focus on the name, ready for the next entry.
TEST_F(CatalogueDialogs, ExerciseMaintenanceRegistersFromTheKeyboard)
{
    ExerciseMaintenanceDialog dialog;
    dialog.SetMessageOwner(&m_owner);
    dialog.show();
    EXPECT_EQ(QStringLiteral("運動種目の作成"), dialog.windowTitle());
    auto *name = Find<QLineEdit>(dialog, "name");
    auto *category = Find<QComboBox>(dialog, "category");
    auto *rmr = Find<QLineEdit>(dialog, "rmr");
    EXPECT_EQ(L({"走る", "歩く", "休む"}), Items(category));
    EXPECT_EQ(QStringLiteral("0.0"), rmr->text());

    name->setText(QStringLiteral("水泳"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(category, dialog.focusWidget());
    category->setEditText(QStringLiteral("泳ぐ"));
    // The key goes to the inner line edit, where typing lands. The focus check names the box
    // itself, because Qt makes it the focus proxy of its line edit.
    QTest::keyClick(category->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rmr, dialog.focusWidget());
    QTest::keyClicks(rmr, "8.5");
    m_owner.Expect(MsgResult::Yes, "「水泳」を\n新しく書込みます。\n\nよろしいですか？", "書き込み");
    QTest::keyClick(rmr, Qt::Key_Return);
    // This time the exercise counter moves, from 4 to 5, and the food counter stays at 8.
    EXPECT_EQ("8    5    ", Counters());
    // The new category is offered at once, without reopening the dialog.
    EXPECT_EQ(L({"走る", "歩く", "休む", "泳ぐ"}), Items(category));
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(QStringLiteral("0.0"), rmr->text());
    EXPECT_EQ(name, dialog.focusWidget());

    // "検索(S)" fills the form from the chosen exercise.
    SetDialogHandler(QStringLiteral("IDD_SPORTS_SEARCH"), [&](QDialog &search) {
        Find<QListWidget>(search, "results")->setCurrentRow(0);  // ジョギング
        Find<QPushButton>(search, "select")->click();
        return 0;
    });
    Find<QPushButton>(dialog, "search")->click();
    EXPECT_EQ(QStringLiteral("ジョギング"), name->text());
    EXPECT_EQ(QStringLiteral("走る"), category->currentText());
    EXPECT_EQ(QStringLiteral("6.0"), rmr->text());

    SetDialogHandler(QStringLiteral("IDD_SPORTS_MENTE"), [&](QDialog &d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return 0;
    });
    EXPECT_EQ(-1, OpenExerciseMaintenance(nullptr));
}

// Runs on a copy of the staged catalogue and is skipped when there is none. The counts are checked
// against lower limits, so the catalogue may change without breaking the test.
TEST(ShippedCatalogue, SearchesTheShippedFoodsAndSavesPicturesOfTheDialogs)
{
    const QDir staging(QStringLiteral(WELLOG_STAGING_DIR));
    if (!staging.exists(QStringLiteral("料理食品.DBF")))
        GTEST_SKIP() << "no staging folder in this build";
    TestEnv env;
    // The files are copied into the test's own folder, so the dialogs do not work on the staged
    // originals.
    for (const QString &file : staging.entryList(QDir::Files))
        QFile::copy(staging.filePath(file), env.Path(file));
    RegisterProgramPictures();
    // Saving a picture does not create its folder, so it has to exist before the first shot.
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    const auto shoot = [](QWidget &widget, const char *name, QSize least = QSize(560, 420)) {
        widget.show();
        // Takes the larger value per side: a hint of 600 by 300 with a least size of 560 by 420
        // gives 600 by 420.
        widget.resize(widget.sizeHint().expandedTo(least));
        // Lets the pending layout and paint events run, so the picture shows the dialog at its new
        // size.
        QApplication::processEvents();
        EXPECT_TRUE(widget.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/%1.png").arg(QString::fromLatin1(name))));
    };

    ScriptedOwner owner;
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    dialog.SetMessageOwner(&owner);
    const int all = Find<QListWidget>(dialog, "results")->count();
    EXPECT_GT(all, 1000);
    EXPECT_GT(Find<QComboBox>(dialog, "category1")->count(), 5);
    SearchFor(dialog, "カレー");
    const QStringList curries = Lines(Find<QListWidget>(dialog, "results"));
    EXPECT_GT(curries.size(), 2);
    shoot(dialog, "food_search_keyword");

    // No message owner is set here, because searches started by a category do not ask questions.
    FoodSearchDialog byCategory(FoodSearchDialog::Mode::Search);
    Find<QRadioButton>(byCategory, "kind1")->click();
    Find<QComboBox>(byCategory, "category1")->setCurrentIndex(1);
    Find<QComboBox>(byCategory, "category2")->setCurrentIndex(1);
    EXPECT_GT(Find<QListWidget>(byCategory, "results")->count(), 0);
    shoot(byCategory, "food_search_materials");

    ExerciseSearchDialog exercises(ExerciseSearchDialog::Mode::Search);
    // Index 1 is the first real category, after the row for the whole catalogue.
    Find<QComboBox>(exercises, "category")->setCurrentIndex(1);
    EXPECT_GT(Find<QListWidget>(exercises, "results")->count(), 0);
    shoot(exercises, "exercise_search");

    FoodMaintenanceDialog making;
    // A least height of 0 leaves the height to the size hint, so a short form gets no empty space
    // below it.
    shoot(making, "food_maintenance", QSize(560, 0));
    ExerciseMaintenanceDialog makingExercises;
    EXPECT_GT(Find<QComboBox>(makingExercises, "category")->count(), 5);
    shoot(makingExercises, "exercise_maintenance", QSize(480, 0));
}
