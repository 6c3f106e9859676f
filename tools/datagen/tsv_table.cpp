/*
 * Turns tab-separated text into rows of strings, and converts decimals to and from scaled whole
 * numbers. Read only loads the bytes and hands them to Parse, which keeps each data row beside its
 * line number in the text. Cell then finds a value by column name, and Where turns a row back into
 * a position for messages. Parsing stops at the first bad line, so a caller gets a whole table or
 * none.
 */
#include "tools/datagen/tsv_table.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Empty cells are kept, the last one too: "a\t\tb" gives three cells and "a\t" gives two, so a
// cell's position matches its column.
std::vector<std::string> SplitTabs(std::string_view line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

} // namespace

std::optional<TsvTable> TsvTable::Read(const QString &path, std::string &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path.toStdString() + ": cannot be read";
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    return Parse(std::string(bytes.constData(), std::size_t(bytes.size())), QFileInfo(path).fileName(), error);
}

std::optional<TsvTable> TsvTable::Parse(const std::string &text, const QString &name, std::string &error)
{
    TsvTable table;
    table.m_name = name;
    std::size_t start = 0;
    int lineNumber = 0;
    bool header = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so that messages give the line an editor shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        if (header) {
            table.m_columns = SplitTabs(line);
            header = false;
            continue;
        }
        std::vector<std::string> cells = SplitTabs(line);
        // A longer row is refused, as its extra cells would have no column name; a shorter one is
        // kept, and Cell reads its missing cells as empty.
        if (cells.size() > table.m_columns.size()) {
            error = name.toStdString() + ":" + std::to_string(lineNumber) + ": more cells than columns";
            return std::nullopt;
        }
        table.m_rows.push_back(std::move(cells));
        table.m_lines.push_back(lineNumber);
    }
    if (header) {
        error = name.toStdString() + ": no header line";
        return std::nullopt;
    }
    return table;
}

const std::string &TsvTable::Cell(int row, std::string_view column) const
{
    // Static, because the reference returned must outlive the call.
    static const std::string empty;
    const int index = ColumnIndex(column);
    if (row < 0 || row >= RowCount() || index < 0 || std::size_t(index) >= m_rows[std::size_t(row)].size())
        return empty;
    return m_rows[std::size_t(row)][std::size_t(index)];
}

std::string TsvTable::Where(int row) const
{
    const int line = row >= 0 && row < RowCount() ? m_lines[std::size_t(row)] : 0;
    return m_name.toStdString() + ":" + std::to_string(line);
}

int TsvTable::ColumnIndex(std::string_view column) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == column)
            return int(i);
    return -1;
}

std::optional<long> ParseFixed(std::string_view text, int places)
{
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    long whole = 0;
    long fraction = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool anyDigit = false;
    for (const char c : text) {
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        if (inFraction) {
            // Extra decimals are refused, not rounded: "1.255" with 2 places gives none.
            if (++fractionDigits > places)
                return std::nullopt;
            fraction = fraction * 10 + (c - '0');
        } else {
            whole = whole * 10 + (c - '0');
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Missing decimals count as zeros: "3.4" with 3 places has the fraction 4, made 400 here, and
    // 3 * 1000 + 400 gives 3400.
    for (int i = fractionDigits; i < places; ++i)
        fraction *= 10;
    long scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    return whole * scale + fraction;
}

std::string FormatFixed(long value, int places)
{
    long scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    std::string text = std::to_string(value / scale);
    if (places > 0) {
        std::string fraction = std::to_string(value % scale);
        // The remainder has lost its leading zeros, so they are put back: 1205 with 2 places
        // splits into 12 and 5 and becomes "12.05".
        text += "." + std::string(std::size_t(places) - fraction.size(), '0') + fraction;
    }
    return text;
}
