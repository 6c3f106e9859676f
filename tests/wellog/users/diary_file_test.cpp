// The diary file's bytes: field offsets, a byte-identical round trip, and what a damaged
// file yields.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <QtEndian>

#include "platform/dates.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/users/diary_checks.h"
#include "wellog/users/diary_file.h"

namespace {

// Reads a number of the given type at any offset. The fields are packed without padding, so most
// offsets are not aligned and a plain pointer cast would not do.
template <typename T>
T At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Goes through a 64-bit integer, so the byte order is that of the file and not of the machine.
double DoubleAt(const QByteArray &bytes, int offset)
{
    const quint64 bits = At<quint64>(bytes, offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The reverse of DoubleAt. It copies bits, so a NaN or an infinity arrives in the file as it is.
void PutDouble(QByteArray &bytes, int offset, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, bytes.data() + offset);
}

} // namespace

// Checks the encoder against offsets written out by hand, then the decoder against the encoder. A
// round trip alone would not notice a field that both sides had moved.
TEST(DiaryFile, FieldsSitAtTheirOffsetsAndRoundTripByteForByte)
{
    DiaryHeader h = SampleHeader(12, "佐藤花子");
    h.open_count = 7;
    h.initial_weight = 71.5;
    h.advice_stage = 2;
    h.diet_end_shown = 1;
    h.plan_loss_choice = 2;
    DayRecord full = FullDay();
    // Gives the third meal an amount of its own, so that its field at byte 109 of the meal can be
    // told from zero.
    full.meals[2].grams = 120.5;
    const QByteArray bytes = EncodeDiaryFile(h, {Day("20261201"), full});
    ASSERT_EQ(251 + 2 * 15282, bytes.size());

    EXPECT_EQ('B', bytes[0]);
    EXPECT_EQ(12, At<qint32>(bytes, 1));
    // The string is built up to the first 0 byte, so this also proves that the name is terminated.
    EXPECT_EQ(Sj("佐藤花子"), std::string(bytes.constData() + 5));
    EXPECT_EQ(46, At<qint32>(bytes, 48));
    EXPECT_EQ(170.0, DoubleAt(bytes, 53));
    EXPECT_EQ(1, bytes[78]);                     // item_exercise
    EXPECT_EQ(2, bytes[107]);                    // plan_loss_choice
    EXPECT_EQ(60.0, DoubleAt(bytes, 117));       // target_weight
    EXPECT_EQ(480, At<qint32>(bytes, 141));
    EXPECT_EQ(Sj("がんばる"), std::string(bytes.constData() + 149));
    EXPECT_EQ(2u, At<quint32>(bytes, 230));      // day_count follows the days
    EXPECT_EQ(7, At<qint32>(bytes, 234));
    EXPECT_EQ(71.5, DoubleAt(bytes, 238));
    EXPECT_EQ(2, At<qint32>(bytes, 246));
    // advice_stage takes bytes 246 to 249. This reads its upper half, which is 0 for the value 2,
    // and the last header byte follows at 250.
    EXPECT_EQ(0, At<qint16>(bytes, 248));
    EXPECT_EQ(1, bytes[250]);

    // The full day is the second record, so it starts at 251 + 15282 = 15533.
    const int day = 251 + 15282;
    EXPECT_EQ("20261215", bytes.mid(day, 8).toStdString());
    EXPECT_EQ(65.2, DoubleAt(bytes, day + 8));
    EXPECT_EQ(21.5, DoubleAt(bytes, day + 24));
    EXPECT_EQ(3, bytes[day + 40]);
    EXPECT_EQ(450, At<qint32>(bytes, day + 41));
    EXPECT_EQ(3, At<qint32>(bytes, day + 49));
    // Meals start at byte 53 of the day and take 158 bytes each, so the third one starts at 53 + 2
    // * 158 = 369. Its time is one byte further on: 1140 minutes, or 19:00.
    EXPECT_EQ(1140, At<qint32>(bytes, day + 53 + 2 * 158 + 1));
    EXPECT_EQ(180, At<qint32>(bytes, day + 53 + 2 * 158 + 101));
    EXPECT_EQ(120.5, DoubleAt(bytes, day + 53 + 2 * 158 + 109));
    EXPECT_EQ(Sj("塩少なめ"), std::string(bytes.constData() + day + 53 + 2 * 158 + 117));
    // Room for 50 meals is kept whatever the count: 53 + 50 * 158 = 7953 is the first byte after
    // them.
    EXPECT_EQ(292, At<qint32>(bytes, day + 7953));
    EXPECT_EQ(472, At<qint32>(bytes, day + 7969));
    EXPECT_EQ(1, At<qint32>(bytes, day + 7973));
    EXPECT_EQ(630, At<qint32>(bytes, day + 7977 + 73));
    EXPECT_EQ(95, At<qint32>(bytes, day + 7977 + 81));
    EXPECT_EQ(95, At<qint32>(bytes, day + 14277));
    // The diary text closes the record: 14281 + 1001 = 15282.
    EXPECT_EQ(Sj("よく歩いた"), std::string(bytes.constData() + day + 14281));

    const DiaryFileContent content = DecodeDiaryFile(bytes);
    ASSERT_EQ(DiaryFileContent::Status::Sound, content.status);
    EXPECT_TRUE(content.problems.empty());
    // Encoding what was decoded must give the same bytes, so saving an unchanged diary does not
    // alter its file.
    EXPECT_EQ(bytes, EncodeDiaryFile(content.header, content.days));
}

TEST(DiaryFile, AnEmptyDiaryIsTheHeaderAlone)
{
    const QByteArray bytes = EncodeDiaryFile(SampleHeader(), {});
    EXPECT_EQ(251, bytes.size());
    const DiaryFileContent content = DecodeDiaryFile(bytes);
    EXPECT_EQ(DiaryFileContent::Status::Sound, content.status);
    EXPECT_TRUE(content.days.empty());
}

TEST(DiaryFile, DamagedFilesAreReadAsFarAsTheyGoAndSaySo)
{
    // Three days, so that damage to the second shows whether the days on both sides of it survive.
    const QByteArray good = EncodeDiaryFile(SampleHeader(), {Day("20261201"), Day("20261202"), Day("20261203")});
    const int day2 = 251 + 15282;
    // The damage is done to a copy of the good file; days is the number of days that must still be
    // read.
    struct Case
    {
        const char *what;
        std::function<void(QByteArray &)> damage;
        DiaryFileContent::Status status;
        int days;
    };
    // Three outcomes are told apart. Without a whole header or a known first byte nothing is read.
    // A day is lost when its record is cut or its date is invalid or repeated. Other bad values
    // are put right and the day stays. The count never wins over the bytes: 0xFFFFFFFF still
    // yields 3 days, and 1 yields 1 although three are there.
    const std::vector<Case> cases = {
        {"empty", [](QByteArray &b) { b.clear(); }, DiaryFileContent::Status::Unreadable, 0},
        {"foreign", [](QByteArray &b) { b[0] = 'Z'; }, DiaryFileContent::Status::Unreadable, 0},
        {"older format", [](QByteArray &b) { b[0] = 'A'; }, DiaryFileContent::Status::OldFormat, 0},
        {"header cut", [](QByteArray &b) { b.truncate(200); }, DiaryFileContent::Status::Unreadable, 0},
        {"last day cut", [](QByteArray &b) { b.chop(100); }, DiaryFileContent::Status::Damaged, 2},
        {"count beyond the bytes", [](QByteArray &b) { qToLittleEndian<quint32>(0xFFFFFFFFu, b.data() + 230); },
         DiaryFileContent::Status::Damaged, 3},
        {"bytes beyond the count", [](QByteArray &b) { qToLittleEndian<quint32>(1u, b.data() + 230); },
         DiaryFileContent::Status::Damaged, 1},
        {"51 meals", [=](QByteArray &b) { qToLittleEndian<qint32>(51, b.data() + day2 + 49); },
         DiaryFileContent::Status::Damaged, 3},
        {"negative exercises", [=](QByteArray &b) { qToLittleEndian<qint32>(-4, b.data() + day2 + 7973); },
         DiaryFileContent::Status::Damaged, 3},
        {"name without end", [](QByteArray &b) { std::memset(b.data() + 5, 'x', 31); },
         DiaryFileContent::Status::Damaged, 3},
        {"diary without end", [=](QByteArray &b) { std::memset(b.data() + day2 + 14281, 'x', 1001); },
         DiaryFileContent::Status::Damaged, 3},
        {"no date", [=](QByteArray &b) { std::memcpy(b.data() + day2, "2026ab02", 8); },
         DiaryFileContent::Status::Damaged, 2},
        {"out of order", [=](QByteArray &b) { std::memcpy(b.data() + day2, "20261231", 8); },
         DiaryFileContent::Status::Damaged, 3},
        {"repeated date", [=](QByteArray &b) { std::memcpy(b.data() + day2, "20261201", 8); },
         DiaryFileContent::Status::Damaged, 2},
        {"31 February", [=](QByteArray &b) { std::memcpy(b.data() + day2, "20270231", 8); },
         DiaryFileContent::Status::Damaged, 2},
        {"year 0000", [=](QByteArray &b) { std::memcpy(b.data() + day2, "00001202", 8); },
         DiaryFileContent::Status::Damaged, 2},
        {"weight not a number", [=](QByteArray &b) { PutDouble(b, day2 + 8, std::nan("")); },
         DiaryFileContent::Status::Damaged, 3},
        {"infinite body fat", [=](QByteArray &b) { PutDouble(b, day2 + 24, HUGE_VAL); },
         DiaryFileContent::Status::Damaged, 3},
        {"weight 1e308", [=](QByteArray &b) { PutDouble(b, day2 + 8, 1e308); },
         DiaryFileContent::Status::Damaged, 3},
        {"condition 9", [=](QByteArray &b) { b[day2 + 40] = 9; }, DiaryFileContent::Status::Damaged, 3},
        {"a meal at minute 5000", [=](QByteArray &b) {
             // The count is set first, because a time is only judged for a meal that the count
             // includes. Minute 5000 lies beyond the 1440 of a day.
             qToLittleEndian<qint32>(1, b.data() + day2 + 49);
             qToLittleEndian<qint32>(5000, b.data() + day2 + 53 + 1);
         },
         DiaryFileContent::Status::Damaged, 3},
        {"mascot 200", [](QByteArray &b) { b[71] = char(200); }, DiaryFileContent::Status::Damaged, 3},
        {"target weight not a number", [](QByteArray &b) { PutDouble(b, 117, std::nan("")); },
         DiaryFileContent::Status::Damaged, 3},
        {"diet period 0 with an end date", [](QByteArray &b) { qToLittleEndian<qint32>(0, b.data() + 103); },
         DiaryFileContent::Status::Damaged, 3},
        {"diet end 31 February", [](QByteArray &b) { qToLittleEndian<qint32>(2, b.data() + 95); },
         DiaryFileContent::Status::Damaged, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        c.damage(bytes);
        const DiaryFileContent content = DecodeDiaryFile(bytes);
        EXPECT_EQ(c.status, content.status);
        EXPECT_EQ(std::size_t(c.days), content.days.size());
        // An older file is not a damaged one, so it lists no problems; every damaged or unreadable
        // file must name at least one.
        EXPECT_EQ(c.status == DiaryFileContent::Status::Sound || c.status == DiaryFileContent::Status::OldFormat,
                  content.problems.empty());
        // What was read is sound: ascending dates, counts in bounds, texts terminated.
        for (std::size_t i = 0; i < content.days.size(); ++i) {
            const DayRecord &d = content.days[i];
            EXPECT_TRUE(d.meal_count >= 0 && d.meal_count <= 50 && d.exercise_count >= 0 && d.exercise_count <= 50);
            // Fewer than 1001 bytes means that a 0 was found inside the field.
            EXPECT_LT(FieldBytes(d.diary_text).size(), 1001u);
            if (i > 0) {
                // Strictly ascending rules out repeated dates too. In the "out of order" case the
                // second day, now 20261231, has to end up last.
                EXPECT_LT(content.days[i - 1].DateKey(), d.DateKey());
            }
        }
        EXPECT_LT(FieldBytes(content.header.user_name).size(), 31u);
        // The header's count is that of the days kept, not the one the file claimed, so the two
        // agree when the diary is written again.
        EXPECT_EQ(content.days.size(), content.header.day_count);
        // What is shown is something a dialog could have stored.
        for (const DayRecord &d : content.days) {
            EXPECT_TRUE(IsDiaryDateKey(d.DateKey()));
            // A NaN fails both comparisons, so the range check catches it without a test of its
            // own.
            EXPECT_TRUE(d.weight >= 0.0 && d.weight <= 200.0) << d.weight;
            EXPECT_TRUE(d.body_fat >= 0.0 && d.body_fat <= 50.0) << d.body_fat;
            EXPECT_LE(d.condition, 6);
            for (int m = 0; m < d.MealCount(); ++m) {
                EXPECT_TRUE(d.meals[std::size_t(m)].time_min >= 0 && d.meals[std::size_t(m)].time_min <= 1440);
            }
        }
        const DiaryHeader &h = content.header;
        EXPECT_LE(h.mascot, 3);
        EXPECT_TRUE(h.target_weight >= 0.0 && h.target_weight <= 200.0) << h.target_weight;
        // End date and period go together: either both are absent, or the period is not 0 and the
        // end is a real calendar day.
        EXPECT_TRUE(h.end_year == 0 ? h.period_days == 0 : h.period_days != 0 && CheckDay(h.end_year, h.end_month, h.end_day) == 1);
    }
}

// Compares the two forms of DecodeDiaryFile: one takes all bytes at once, the other asks a
// function for them piece by piece. Both must give the same days and the same problems.
TEST(DiaryFile, AFileTakenPieceByPieceReadsAsTheWholeBytesAndStopsWhereItCannotBeRead)
{
    // 70 days take three pieces of the reader; the day that starts the second piece has no date.
    std::vector<DayRecord> days;
    for (int i = 0; i < 70; ++i) {
        DayRecord d = Day("20260101", 60.0 + i);
        // Days run from 1 to 28, so every date is valid in February too: i = 32 gives 5 February,
        // and i = 69 gives 14 March.
        d.SetDateKey(2026, 1 + i / 28, 1 + i % 28);
        days.push_back(d);
    }
    QByteArray bytes = EncodeDiaryFile(SampleHeader(), days);
    // Record 32, counted from 0, is the first of the second piece. Its date is spoiled to check
    // that a day dropped at the border does not shift those after it; 69 of the 70 remain.
    std::memcpy(bytes.data() + 251 + 32 * 15282, "2026ab02", 8);
    const DiaryFileContent whole = DecodeDiaryFile(bytes);
    ASSERT_EQ(69u, whole.days.size());

    // Each piece lands in the same buffer, overwriting the one before.
    auto pieces = [&bytes](std::size_t failAt) {
        std::size_t offset = 0, calls = 0;
        std::vector<std::uint8_t> buffer;
        return DecodeDiaryFile(std::size_t(bytes.size()), [&, failAt](std::size_t count) -> const std::uint8_t * {
            // A null pointer tells the decoder that the bytes could not be read.
            if (++calls == failAt)
                return nullptr;
            // Reusing one buffer would expose a decoder that still looks at an earlier piece after
            // asking for the next.
            buffer.assign(bytes.constData() + offset, bytes.constData() + offset + count);
            offset += count;
            return buffer.data();
        });
    };
    const DiaryFileContent read = pieces(0);
    EXPECT_EQ(DiaryFileContent::Status::Damaged, read.status);
    EXPECT_EQ(whole.problems, read.problems);
    EXPECT_EQ(EncodeDiaryFile(whole.header, whole.days), EncodeDiaryFile(read.header, read.days));

    // 1 fails the very first request, 3 a later one, when bytes have already been handed over.
    for (std::size_t failAt : {1u, 3u}) {
        const DiaryFileContent failed = pieces(failAt);
        EXPECT_EQ(DiaryFileContent::Status::Unreadable, failed.status);
        // A failed read gives no days at all, not those read so far: a partial diary could be
        // taken for the whole one and saved over it.
        EXPECT_TRUE(failed.days.empty());
        EXPECT_FALSE(failed.problems.empty());
    }
}

// SetFieldText and SetFieldBytes cut what is too long for the field rather than writing past it.
TEST(DiaryFile, FieldTextsAreCp932AndCutInsideTheirWidth)
{
    DiaryHeader h;
    // Each character takes two bytes and the field has room for 30 and a terminator, so 15 of the
    // 16 characters fit.
    SetFieldText(h.user_name, QStringLiteral("あいうえおかきくけこさしすせそた"));  // 32 bytes
    EXPECT_EQ(30u, FieldBytes(h.user_name).size());
    EXPECT_EQ(QStringLiteral("あいうえおかきくけこさしすせそ"), FieldText(h.user_name));
    SetFieldBytes(h.password, "abcdefghijk");
    EXPECT_EQ("abcdefgh", FieldBytes(h.password));
    // The header has no switches set here, yet weight and diary count as enabled; meals depend on
    // their switch.
    EXPECT_TRUE(h.ItemEnabled(RecordItem::Weight) && h.ItemEnabled(RecordItem::Diary));
    EXPECT_FALSE(h.ItemEnabled(RecordItem::Meals));
}
