// The clipboard block of one day: its text, its layout, and reading it back.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/text.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/recording/record_clipboard.h"

namespace {

// Item numbers count from 1 while the slots count from 0, so Items({1, 7}) sets slots 0 and 6 and
// leaves the others false. Do not pass 0: n - 1 would turn into a huge index.
CopySelection Items(std::initializer_list<int> numbers)
{
    CopySelection s{};
    for (int n : numbers)
        s[std::size_t(n - 1)] = true;
    return s;
}

// The block is read as a C string, so the result ends at the first NUL and leaves out the marker
// and the record behind it. The conversion to UTF-8 lets tests compare it with plain literals.
std::string TextOf(const QByteArray &block)
{
    return Cp932ToUtf8(block.constData());
}

} // namespace

TEST(RecordClipboard, TheBlockHoldsTheTextTheMarkerAndTheChosenItems)
{
    const QByteArray block = BuildClipboardBlock(FullDay(), Items({1, 2, 3, 4, 5, 6, 7, 8, 9}), false);
    // The size is fixed: a short text does not make the block smaller, the rest is filled with
    // zeros.
    ASSERT_EQ(45846, block.size());
    // A meal or exercise without a memo still ends in a tab, which keeps the columns aligned, and
    // the 07:05 row has an empty category cell. The meal and exercise headings follow a blank
    // line, the diary heading does not.
    const std::string expected =
        "体重(kg)\t65.2\r\n体脂肪率(%)\t21.5\r\n体温(℃)\t36.40\r\n体調\t普　　通\r\n睡眠時間\t07:30\r\n歩数\t8000\r\n"
        "\r\n○食事の記録\r\n食事区分\t時間\t料理・食品名\tｶﾛﾘｰ(kcal)\tメモ\r\n"
        "朝食\t07:00\tごはん\t252\t\r\n\t07:05\t味噌汁\t40\t\r\n夕食\t19:00\t焼き魚\t180\t塩少なめ\r\n"
        "\r\n○運動の記録\r\n開始時間\t終了時間\t運動時間\t運動種目\t消費ｶﾛﾘｰ(kcal)\tメモ\r\n"
        "10:00\t10:30\t00:30\t散歩\t95\t\r\n"
        "○日記\r\nよく歩いた\r\n";
    EXPECT_EQ(expected, TextOf(block));
    // The text ends at the first NUL. From there come 5 zero bytes, the 14-byte marker and the
    // 15282-byte record, so the record starts at length + 19 and zeros fill what is left.
    const int length = int(std::strlen(block.constData()));
    EXPECT_EQ(QByteArray(5, '\0'), block.mid(length, 5));
    EXPECT_EQ(QByteArray("WELLOGEDITDATA"), block.mid(length + 5, 14));
    EXPECT_EQ(QByteArray(45846 - length - 19 - 15282, '\0'), block.mid(length + 19 + 15282));

    const auto copied = ReadClipboardBlock(block);
    ASSERT_TRUE(copied);
    // Comparing the encoded bytes covers the whole record without naming each field. Both buffers
    // start as zeros, so a byte that Encode does not write cannot differ by chance.
    QByteArray a(15282, '\0'), b(15282, '\0');
    copied->Encode(reinterpret_cast<std::uint8_t *>(a.data()));
    FullDay().Encode(reinterpret_cast<std::uint8_t *>(b.data()));
    EXPECT_EQ(b, a);
}

TEST(RecordClipboard, OnlyTheChosenItemsTravel)
{
    const QByteArray block = BuildClipboardBlock(FullDay(), Items({1, 7}), false);
    // Position 0 means the text starts this way: the weight row is followed directly by the meals,
    // with no empty rows for the items in between.
    EXPECT_EQ(0u, TextOf(block).find("体重(kg)\t65.2\r\n\r\n○食事の記録"));
    const auto copied = ReadClipboardBlock(block);
    ASSERT_TRUE(copied);
    // The date is not one of the items, yet it travels with each selection because the paste
    // question needs it.
    EXPECT_EQ("20261215", copied->DateKey());
    EXPECT_EQ(65.2, copied->weight);
    EXPECT_EQ(0.0, copied->body_fat);
    EXPECT_EQ(3, copied->meal_count);
    // The total goes with the meals: 252 + 40 + 180 = 472.
    EXPECT_EQ(472, copied->intake_kcal);
    EXPECT_EQ(0, copied->exercise_count);
    EXPECT_EQ("", FieldBytes(copied->diary_text));
}

TEST(RecordClipboard, TheDiaryIsCutTo254BytesAndThePlaceholderStaysOutOfTheText)
{
    DayRecord d = Day("20261215");
    SetFieldBytes(d.diary_text, std::string(300, 'x'));
    const auto copied = ReadClipboardBlock(BuildClipboardBlock(d, Items({9}), false));
    ASSERT_TRUE(copied);
    EXPECT_EQ(std::string(254, 'x'), FieldBytes(copied->diary_text));
    // A double-byte character or a line break is never split at the cut.
    for (const std::string &tail : {Sj("あ"), std::string("\r\n")}) {
        // 253 bytes plus a two-byte tail make 255. A plain cut at 254 would keep half of the pair,
        // so the whole pair is dropped and 253 bytes remain.
        SetFieldBytes(d.diary_text, std::string(253, 'x') + tail);
        EXPECT_EQ(std::string(253, 'x'), FieldBytes(ReadClipboardBlock(BuildClipboardBlock(d, Items({9}), false))->diary_text));
    }
    // The field still holds text here, but the last argument true keeps it out. As item 9 is the
    // only one chosen, not even the diary heading is left.
    EXPECT_EQ("", TextOf(BuildClipboardBlock(d, Items({9}), true)));
}

TEST(RecordClipboard, ForeignClipboardTextsAreNotRecords)
{
    const QByteArray good = BuildClipboardBlock(FullDay(), Items({1, 7, 8}), false);
    // The record starts 14 bytes after this position, so the offsets below are markerAt + 14 plus
    // a place within the record.
    const int markerAt = good.indexOf("WELLOGEDITDATA");
    struct Case
    {
        const char *what;
        QByteArray block;
    };
    QByteArray tooSmall = good.left(45845);
    QByteArray noMarker = good;
    // QByteArray copies on write, so damaging this copy leaves good intact for the cases that
    // follow.
    noMarker[markerAt] = 'X';
    QByteArray markerAtTheEnd(45846, 'a');
    // The block has the full size and a whole marker, but only 6 bytes follow the marker.
    markerAtTheEnd.replace(45846 - 20, 14, "WELLOGEDITDATA");
    QByteArray badCount = good;
    badCount[markerAt + 14 + 49] = 51;
    QByteArray badDate = good;
    badDate[markerAt + 14] = 'x';
    QByteArray month13 = good;
    month13.replace(markerAt + 14, 8, "20261315");
    QByteArray february31 = good;
    // Month and day are each within their usual range, so only a check against the calendar
    // refuses this date.
    february31.replace(markerAt + 14, 8, "20270231");
    QByteArray year0 = good;
    year0.replace(markerAt + 14, 8, "00000101");
    QByteArray noTerminator = good;
    // All 51 bytes of the name are filled, which leaves no NUL inside the field to end it.
    std::memset(noTerminator.data() + markerAt + 14 + 53 + 11, 'n', 51);  // the first meal's name
    for (const Case &c : {Case{"text of another program", QByteArray("体重\t60\r\n")}, Case{"too small", tooSmall},
                          Case{"no marker", noMarker}, Case{"no room for the record", markerAtTheEnd},
                          Case{"51 meals", badCount}, Case{"no date", badDate}, Case{"month 13", month13},
                          Case{"31 February", february31}, Case{"year 0000", year0},
                          Case{"name without end", noTerminator}})
        EXPECT_FALSE(ReadClipboardBlock(c.block)) << c.what;
    EXPECT_EQ(QStringLiteral("貼付ける記録がクリップボードにありません。\n貼付けたい記録をコピーしてください。"),
              NoRecordToPasteMessage());
    // A longer block with the marker further on is still a record.
    EXPECT_TRUE(ReadClipboardBlock(QByteArray(100, 'z') + good));
}

TEST(RecordClipboard, PastingReplacesOnlyTheChosenItems)
{
    DayRecord target = Day("20261220", 70.0);
    target.meal_count = 1;
    target.meals[0] = Meal(1, 720, "うどん", 400);
    target.intake_kcal = 400;
    target.exercise_count = 1;
    target.exercises[0] = Exercise("3", "ジョギング", 360, 20, 150);
    target.exercise_kcal = 150;

    const DayRecord copied = *ReadClipboardBlock(BuildClipboardBlock(FullDay(), Items({1, 7}), false));
    EXPECT_EQ(QStringLiteral("2026年12月15日の記録を貼付けます。\n\nよろしいですか？"), PasteQuestion(copied));
    // The result comes in two parts: the meals are written into target directly, while the weight
    // comes back as text in the returned fields.
    const PasteFields f = ApplyPaste(copied, Items({1, 7}), target);
    EXPECT_EQ(QStringLiteral("65.2"), f.weight);
    EXPECT_TRUE(f.meals);
    EXPECT_FALSE(f.exercises);
    EXPECT_FALSE(f.body_fat || f.condition || f.sleep_min || f.steps);
    EXPECT_FALSE(f.diary);  // the day's own diary gives way to the placeholder
    EXPECT_EQ(3, target.meal_count);
    EXPECT_EQ(472, target.intake_kcal);
    EXPECT_EQ(1, target.exercise_count);  // not chosen: kept

    DayRecord empty = Day("20261216", 0.0);
    // Items are chosen here although the day has nothing in them, which shows what each one does
    // to the target when its source is empty.
    const DayRecord none = *ReadClipboardBlock(BuildClipboardBlock(empty, Items({1, 4, 5, 6, 7, 9}), false));
    const PasteFields g = ApplyPaste(none, Items({1, 4, 5, 6, 7, 9}), target);
    EXPECT_FALSE(g.weight);   // a weight of 0 leaves the target's weight
    EXPECT_FALSE(g.steps);
    EXPECT_EQ(0, g.condition);
    EXPECT_EQ(0, g.sleep_min);
    EXPECT_FALSE(g.diary);
    EXPECT_EQ(0, target.meal_count);  // no meals copied: the day's meals are emptied
}

TEST(RecordClipboard, TheSelectionLivesInTheSettings)
{
    TestEnv env;
    // With nothing stored yet, no item is selected.
    EXPECT_EQ(CopySelection{}, ReadCopySelection());
    WriteCopySelection(Items({1, 3, 9}));
    EXPECT_EQ(Items({1, 3, 9}), ReadCopySelection());
    DiaryHeader h = SampleHeader();
    h.item_temperature = 0;
    // Item 3 is dropped because the header switches the temperature off; the other two stay as
    // they were.
    EXPECT_EQ(Items({1, 9}), AllowedCopySelection(Items({1, 3, 9}), h));
}

TEST(RecordClipboard, AMarkerTypedIntoTheTextDoesNotHideTheRecord)
{
    DayRecord d = FullDay();
    // The marker now occurs in the diary and memo text ahead of the real one, and again inside the
    // record. A reader that stopped at the first match would take plain text for a record.
    SetFieldBytes(d.diary_text, "WELLOGEDITDATA");
    SetFieldBytes(d.meals[0].memo, "xWELLOGEDITDATAx");
    const auto copied = ReadClipboardBlock(BuildClipboardBlock(d, Items({1, 7, 9}), false));
    ASSERT_TRUE(copied);
    EXPECT_EQ(65.2, copied->weight);
    EXPECT_EQ("WELLOGEDITDATA", FieldBytes(copied->diary_text));
    EXPECT_EQ(3, copied->meal_count);
}

TEST(RecordClipboard, ValuesNoDialogCouldStoreAreNotPasted)
{
    DayRecord d = FullDay();
    d.weight = std::numeric_limits<double>::quiet_NaN();
    d.temperature = 1e308;
    d.condition = 9;
    d.meals[0].category = 7;
    const auto copied = ReadClipboardBlock(BuildClipboardBlock(d, Items({1, 3, 4, 7}), false));
    // Such values do not make the block unreadable, unlike a bad date or count. They are sorted
    // out item by item when pasting.
    ASSERT_TRUE(copied);
    DayRecord target = Day("20261220", 70.0);
    const PasteFields f = ApplyPaste(*copied, Items({1, 3, 4, 7}), target);
    EXPECT_FALSE(f.weight);       // never "nan"
    EXPECT_FALSE(f.temperature);  // never "1000...0.00"
    EXPECT_EQ(0, f.condition);
    EXPECT_EQ(3, target.meals[0].category);  // an unknown meal category reads as a snack
}
