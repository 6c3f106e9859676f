// Days to comma-separated text and back: the quoting, the encodings, the column layouts of
// other programs, and what a file does to a diary that has days already.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/diary/csv_text.h"
#include "wellog/diary/day_csv.h"

namespace {

QByteArray Utf8Bytes(const char *text)
{
    return QByteArray(text);
}

// Goes through std::string so that the length is carried along rather than found by a terminator.
QByteArray Sjis(const char *utf8)
{
    const std::string bytes = Sj(utf8);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

TEST(CsvText, QuotesWhatNeedsItAndReadsItBack)
{
    const QString awkward = QStringLiteral("朝は \"軽く\", 夜は\r\n多め");
    const QString record = CsvRecord({QStringLiteral("2026/12/15"), awkward, QString()});
    // The inner quotes are doubled and the field with quotes, comma and line break is wrapped,
    // while the empty last field is left bare after its comma.
    EXPECT_EQ(QStringLiteral("2026/12/15,\"朝は \"\"軽く\"\", 夜は\r\n多め\",\r\n"), record);
    CsvReadProblem problem;
    const auto rows = ReadCsv(record + QStringLiteral("\n\nlast,row"), 10, problem);
    ASSERT_EQ(CsvReadProblem::Kind::None, problem.kind);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(awkward, rows[0].fields[1]);
    EXPECT_EQ(3u, rows[0].fields.size());
    EXPECT_EQ(5, rows[1].line);  // the quoted line break counts, the blank line gives no record

    ReadCsv(QStringLiteral("a,b\r\n1,\"open\r\n2,3\r\n"), 10, problem);
    EXPECT_EQ(CsvReadProblem::Kind::OpenQuote, problem.kind);
    // The error points at the line where the quote was opened, not at the end of the text where
    // the reader ran out.
    EXPECT_EQ(2, problem.line);
}

TEST(CsvText, TellsTheEncodingsApart)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        // Empty when the bytes must be refused. The UTF-16 row needs its explicit length of 4, as
        // its last byte is a NUL.
        std::optional<CsvEncoding> expected;
    } cases[] = {
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + Utf8Bytes("日付,体重"), CsvEncoding::Utf8Bom},
        {"UTF-8", Utf8Bytes("日付,体重"), CsvEncoding::Utf8},
        {"Shift_JIS", Sjis("日付,体重,ｶﾅ"), CsvEncoding::Cp932},
        {"UTF-16", QByteArray("\xFF\xFE\x65\x00", 4), std::nullopt},
        {"Latin-1 bytes that are no Shift_JIS", QByteArray("caf\xE9\xFF"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CsvEncoding found{};
        const auto text = DecodeCsvBytes(c.bytes, &found);
        ASSERT_EQ(c.expected.has_value(), text.has_value());
        if (text) {
            EXPECT_EQ(*c.expected, found);
            // A byte order mark left in the decoded text would make this fail, as the text would
            // not begin with the first column's name.
            EXPECT_TRUE(text->startsWith(QStringLiteral("日付,体重")));
        }
    }
}

// Export, then import into an empty diary: the exported fields of the day records in the
// diary file are the same bytes.
TEST(DayCsv, RoundTripGivesTheSameBytesInTheDiaryFile)
{
    TestEnv env;
    DayRecord odd = Day("20261201", 70.35);
    odd.intake_kcal = 1800;  // a total without items
    odd.sleep_min = 5;
    SetFieldBytes(odd.diary_text, Sj("朝は \"軽く\", 夜は\r\n多め"));
    DayRecord full = FullDay();
    // The weight is compared byte for byte below, so the exported number has to read back as
    // exactly the same double.
    DayRecord plain = Day("20261216", 0.1 + 66.9);  // a weight with a long decimal form
    plain.condition = 6;
    const std::vector<DayRecord> days = {odd, full, plain};

    for (CsvEncoding encoding : {CsvEncoding::Utf8Bom, CsvEncoding::Cp932}) {
        SCOPED_TRACE(int(encoding));
        const QByteArray file = ExportDaysCsv(days, "", "", encoding);
        // Planned against an empty diary, so no day can conflict and all three are added.
        const CsvImportPlan plan = PlanCsvImport(file, {}, CsvConflict::Skip);
        ASSERT_FALSE(plan.Failed()) << plan.failure.toStdString();
        ASSERT_TRUE(plan.errors.empty()) << plan.errors[0].reason.toStdString();
        EXPECT_EQ(3, plan.Count(CsvImportRow::Action::Add));

        DiarySet set;
        // The number 5 in the header names the file, read below as 5.DAT.
        set.Header() = SampleHeader(5);
        set.SetOpen(true);
        ASSERT_TRUE(ApplyCsvImport(nullptr, set, plan));
        const QByteArray written = env.ReadFile(QStringLiteral("5.DAT"));
        ASSERT_EQ(qsizetype(DiaryHeader::kSize + 3 * DayRecord::kSize), written.size());
        // date .. weight, body fat .. steps, intake, exercise and diary.
        const std::pair<std::size_t, std::size_t> fields[] = {{0, 16}, {24, 49}, {7969, 7973}, {14277, DayRecord::kSize}};
        // Records follow the header at a fixed size, so day i starts at the header size plus i
        // record sizes. The byte ranges exclude their end; what lies between them is not compared,
        // because an energy total without items comes back as an item.
        for (std::size_t i = 0; i < days.size(); ++i) {
            std::vector<std::uint8_t> expected(DayRecord::kSize);
            days[i].Encode(expected.data());
            const char *actual = written.constData() + DiaryHeader::kSize + i * DayRecord::kSize;
            for (const auto &[from, to] : fields)
                EXPECT_EQ(0, std::memcmp(expected.data() + from, actual + from, to - from)) << "day " << i << " bytes " << from;
        }
        // The energies came in as items of their own, so the sums are the items' sums.
        const DayRecord &first = set.Days()[0];
        // The 1800 kcal had no meal behind it; the import books it as one snack.
        EXPECT_EQ(1, first.MealCount());
        EXPECT_EQ(1800, first.kcal_snack);
    }
}

TEST(DayCsv, ReadsTheLayoutsOfScalesAndApps)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"Japanese scale, date-time, Shift_JIS", Sjis("測定日時,体脂肪率(%),体重(kg)\r\n2026/12/02 07:10,22.5,65.4\r\n")},
        {"English app, ISO time", Utf8Bytes("dateTime,weight,fat\n2026-12-02T06:55:00+09:00,65.4,22.5\n")},
        {"short dates, units, spaces", Utf8Bytes("Date , Body Fat [%], Weight (kg)\n2026/12/2,22.5%,65.4kg\n")},
    };
    // All layouts must give the same day and values, whatever the column order and language. Times
    // are dropped and the day is taken as written: 06:55+09:00 on the 2nd would be the 1st in UTC.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CsvImportPlan plan = PlanCsvImport(c.bytes, {}, CsvConflict::Skip);
        ASSERT_FALSE(plan.Failed()) << plan.failure.toStdString();
        ASSERT_TRUE(plan.errors.empty()) << plan.errors[0].reason.toStdString();
        ASSERT_EQ(1u, plan.rows.size());
        EXPECT_EQ("20261202", plan.rows[0].date_key);
        // A missing value turns into 0 and fails the check instead of being read from an empty
        // optional.
        EXPECT_EQ(65.4, plan.rows[0].values.weight.value_or(0));
        EXPECT_EQ(22.5, plan.rows[0].values.body_fat.value_or(0));
    }
}

TEST(DayCsv, ConflictsAndRowsOfTheSameDay)
{
    DayRecord kept = FullDay();  // 2026-12-15 with meals
    const std::vector<DayRecord> diary = {Day("20261201", 70.0), kept};
    const QByteArray file = Utf8Bytes("日付,体重,摂取カロリー\n"
                                      "2026/12/01 21:00,69.0,\n"
                                      "2026/12/01 07:00,68.8,\n"
                                      "2026/12/02,68.5,1500\n"
                                      "2026/12/15,64.9,2000\n"
                                      "2026/12/03,,\n");

    const CsvImportPlan skip = PlanCsvImport(file, diary, CsvConflict::Skip);
    using Action = CsvImportRow::Action;
    // Only 2 December is both new and complete.
    EXPECT_EQ(1, skip.Count(Action::Add));
    EXPECT_EQ(3, skip.Count(Action::Skip));  // two days of the diary and the evening weighing
    ASSERT_EQ(1u, skip.errors.size());
    EXPECT_EQ(6, skip.errors[0].line);  // a new day needs its weight
    EXPECT_EQ(QStringLiteral("体重は20.0～200.0の間で入力してください。"), skip.errors[0].reason);

    const CsvImportPlan replace = PlanCsvImport(file, diary, CsvConflict::Replace);
    // The two replacements are the morning of 1 December and 15 December; 2 December has nothing
    // to replace.
    ASSERT_EQ(2, replace.Count(Action::Replace));
    const CsvImportRow &morning = replace.rows[1];
    EXPECT_EQ(Action::Skip, replace.rows[0].action);  // the evening weighing of the same day
    EXPECT_EQ(3, morning.line);  // the morning weighing, though it comes second
    EXPECT_EQ(68.8, *morning.values.weight);
    // Rows keep the order of the file, and its last line went to the errors, so 15 December comes
    // last.
    const CsvImportRow &withMeals = replace.rows.back();
    ASSERT_EQ("20261215", withMeals.date_key);
    // Lays the row over the recorded day: the file's weight is taken, but its 2000 kcal gives way
    // to the sum of the recorded meals.
    const DayRecord replaced = CsvRowDay(withMeals, &kept);
    EXPECT_EQ(64.9, replaced.weight);
    EXPECT_EQ(kept.intake_kcal, replaced.intake_kcal);  // the recorded meals stay, and their sum
    EXPECT_EQ(kept.MealCount(), replaced.MealCount());
    EXPECT_EQ(kept.body_fat, replaced.body_fat);  // a column the file lacks is left alone
    EXPECT_FALSE(withMeals.note.isEmpty());
}

TEST(DayCsv, RowsThatCannotBeReadSayWhy)
{
    struct Case
    {
        const char *what;
        const char *row;
        const char *reason;
    } cases[] = {
        {"no such date", "2026/02/30,65.0,,", "日付「2026/02/30」は読めません"},
        {"not a date", "yesterday,65.0,,", "日付「yesterday」は読めません"},
        {"weight out of range", "2026/12/01,250,,", "体重「250」は範囲外です（20～200）。"},
        {"body fat not a number", "2026/12/01,65.0,abc,", "体脂肪率「abc」は数値として読めません。"},
        {"sleep past midnight", "2026/12/01,65.0,,25:00", "睡眠時間「25:00」は読めません"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CsvImportPlan plan =
            PlanCsvImport(QByteArray("date,weight,fat,sleep\n") + c.row + "\n", {}, CsvConflict::Skip);
        ASSERT_EQ(1u, plan.errors.size());
        EXPECT_EQ(2, plan.errors[0].line);
        EXPECT_TRUE(plan.errors[0].reason.startsWith(QString::fromUtf8(c.reason))) << plan.errors[0].reason.toStdString();
        // A bad field rejects the entire row: the valid 65.0 kg beside the unreadable body fat is
        // not planned either.
        EXPECT_TRUE(plan.rows.empty());
    }
}
