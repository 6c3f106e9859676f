/*
 * Checks the rows of three data set tables and turns them into two DBF images and one text file. A
 * bad row adds a line to the shared problem list and the loop goes on, so one run reports as many
 * faults as it can. What the functions return is therefore only fit for use while that list is
 * still empty, which the caller has to check.
 */
#include "tools/datagen/reference_data.h"

#include <cstdio>

namespace {

constexpr int kAgeBands = 10;
constexpr int kRequirementRecords = 96;
constexpr int kAdviceLineLimit = 500;

// Reads a whole number and reports one that is missing, malformed or outside low to high, both
// included. Callers read all their columns before they test the results, so each bad cell of a row
// gets its own message.
std::optional<long> Digit(const TsvTable &table, int row, const char *column, long low, long high, Problems &problems)
{
    const auto value = ParseFixed(table.Cell(row, column), 0);
    if (!value || *value < low || *value > high) {
        problems.push_back(table.Where(row) + ": " + column + " must be from " + std::to_string(low) + " to " +
                           std::to_string(high));
        return std::nullopt;
    }
    return value;
}

} // namespace

DbfImage BasalMetabolismTable(const TsvTable &table, Problems &problems)
{
    const std::vector<DbfField> fields{
        {Cp932Literal("性別"), 'C', 1, 0}, {Cp932Literal("年齢区分"), 'C', 2, 0}, {Cp932Literal("年齢"), 'C', 10, 0}, {Cp932Literal("基準値"), 'N', 4, 1}};
    DbfImage image(fields);
    if (table.RowCount() != 2 * kAgeBands) {
        problems.push_back(table.Name().toStdString() + ": 20 rows expected, one per sex and age band");
        return image;
    }
    for (int row = 0; row < table.RowCount(); ++row) {
        // Record number = band + 10 x sex: the rows must come in exactly that order.
        const auto sex = Digit(table, row, "sex", 0, 1, problems);
        const auto band = Digit(table, row, "age_band", 0, kAgeBands - 1, problems);
        const auto standard = ParseFixed(table.Cell(row, "kcal_per_kg_day"), 1);
        std::string ages;
        // A text that fits but does not convert exactly is reported here and still passes the size
        // test below; the recorded problem is what keeps the table from being written.
        if (!ToCp932Exactly(table.Cell(row, "ages"), ages) || ages.size() > 10)
            problems.push_back(table.Where(row) + ": ages must fit 10 bytes of CP932");
        // The value counts tenths: 24.0 is held as 240. The ceiling of 999 is 99.9, the largest
        // value that fits the field's four bytes with one decimal.
        if (!standard || *standard <= 0 || *standard > 999)
            problems.push_back(table.Where(row) + ": kcal_per_kg_day must be like 24.0");
        if (!sex || !band || !standard || ages.size() > 10)
            continue;
        // Women of band 3 must stand in row 3 + 10 x 1 = 13. The program finds a record by that
        // number, so a misplaced row would give one group the standard of another.
        if (*band + kAgeBands * *sex != row) {
            problems.push_back(table.Where(row) + ": rows must run through the bands of men, then of women");
            continue;
        }
        char bandText[8];
        std::snprintf(bandText, sizeof bandText, "%02d", int(*band));
        const std::string value = FormatFixed(*standard, 1);
        RecordBuilder record(fields);
        record.Text(std::to_string(*sex));
        record.Text(bandText);
        record.Text(ages);
        record.Text(value);
        image.AddRecord(record.Data());
    }
    return image;
}

DbfImage EnergyRequirementTable(const TsvTable &table, Problems &problems)
{
    const std::vector<DbfField> fields{
        {Cp932Literal("強度"), 'C', 1, 0}, {Cp932Literal("性別"), 'C', 1, 0}, {Cp932Literal("年齢"), 'N', 3, 0}, {Cp932Literal("所要量"), 'N', 6, 0}};
    DbfImage image(fields);
    if (table.RowCount() != kRequirementRecords) {
        problems.push_back(table.Name().toStdString() + ": 96 rows expected");
        return image;
    }
    // No real group is -1, so the first row is never compared with a bound before it.
    long previousBound = -1;
    long previousGroup = -1;
    for (int row = 0; row < table.RowCount(); ++row) {
        const auto level = Digit(table, row, "level", 0, 3, problems);
        const auto sex = Digit(table, row, "sex", 0, 1, problems);
        const auto bound = Digit(table, row, "age_below", 0, 999, problems);
        const auto kcal = Digit(table, row, "kcal", 1, 999999, problems);
        if (!level || !sex || !bound || !kcal)
            continue;
        // Within one level and sex the bounds must rise, or a later band could never match.
        const long group = *level * 2 + *sex;
        // Groups run from 0 to 7; level 1 with sex 1 is group 3. Only neighbouring rows of one
        // group are compared, and a new group may start again at a low bound.
        if (group == previousGroup && *bound <= previousBound)
            problems.push_back(table.Where(row) + ": age_below must rise within a level and sex");
        previousGroup = group;
        previousBound = *bound;
        RecordBuilder record(fields);
        record.Text(std::to_string(*level));
        record.Text(std::to_string(*sex));
        // The limits given to Digit match the field widths, three digits for the bound and six for
        // kcal, so neither number can be refused here.
        record.RightAligned(std::to_string(*bound));
        record.RightAligned(std::to_string(*kcal));
        image.AddRecord(record.Data());
    }
    return image;
}

QByteArray AdviceFile(const TsvTable &table, Problems &problems)
{
    QByteArray out;
    for (int row = 0; row < table.RowCount(); ++row) {
        std::string tip;
        if (!ToCp932Exactly(table.Cell(row, "tip"), tip) || tip.empty()) {
            problems.push_back(table.Where(row) + ": the tip is empty or has a character without a CP932 form");
            continue;
        }
        // The longest tip that passes has 497 bytes, 499 with its CRLF; one of 498 bytes would
        // reach 500 and is refused. The size is counted in CP932, where a kanji takes two bytes.
        if (int(tip.size()) + 2 >= kAdviceLineLimit) {
            problems.push_back(table.Where(row) + ": the tip is " + std::to_string(tip.size()) +
                               " bytes; with its line end it must stay below 500");
            continue;
        }
        out.append(tip.data(), qsizetype(tip.size()));
        out.append("\r\n");
    }
    return out;
}
