#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

// A tab-separated text file of the data set: UTF-8, one header line naming the columns,
// then one row a line. Rows are addressed by column name so that the files can gain
// columns without breaking their readers.
class TsvTable
{
public:
    // Reads the file; none when it cannot be read or is not a table (the reason in error).
    static std::optional<TsvTable> Read(const QString &path, std::string &error);
    static std::optional<TsvTable> Parse(const std::string &text, const QString &name, std::string &error);

    const QString &Name() const { return m_name; }
    int RowCount() const { return int(m_rows.size()); }
    bool HasColumn(std::string_view column) const { return ColumnIndex(column) >= 0; }
    // The cell of a row, empty when the row is short or the column unknown.
    const std::string &Cell(int row, std::string_view column) const;
    // "food_materials.tsv:12" for messages: the file and the line the row came from.
    std::string Where(int row) const;

private:
    int ColumnIndex(std::string_view column) const;

    QString m_name;
    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<int> m_lines;
};

// Decimal numbers of the data files with a fixed number of decimals, read exactly:
// "12.5" with 2 places gives 1250. None for anything else (signs, exponents, more places).
std::optional<long> ParseFixed(std::string_view text, int places);
// The text of a fixed-point number: FormatFixed(1250, 1) gives "125.0".
std::string FormatFixed(long value, int places);
