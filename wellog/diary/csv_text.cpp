/*
 * Converts between file bytes and text, and between text and CSV records. For reading,
 * DecodeCsvBytes settles the encoding and its text goes to ReadCsv, which splits it in a single
 * pass and reports the line of a problem. For writing, CsvRecord builds each line from CsvField,
 * and EncodeCsvText turns the joined text into bytes. The functions share no state, and ReadCsv
 * undoes the quoting that CsvField applies.
 */
#include "wellog/diary/csv_text.h"

#include <cstdint>

#include <QStringDecoder>

#include "platform/text.h"

namespace {

// The array has a fourth byte, the terminating zero, so its users pass the length 3.
constexpr char kBom[] = "\xEF\xBB\xBF";

// True when the bytes follow the structure of code page 932: ASCII, half-width katakana,
// or a lead byte followed by a trail byte.
bool IsCp932Structure(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = std::uint8_t(bytes[i]);
        if (b == 0)
            return false;
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF))
            continue;
        // A lead byte at the very end has no partner, as in a file cut in the middle of a
        // character.
        if (!IsCp932LeadByte(b) || i + 1 >= n)
            return false;
        // The trail byte is consumed together with its lead byte. It may equal an ASCII code, as
        // in 0x83 0x5C, and must not be judged on its own. Only the structure is tested, not
        // whether a character is assigned to the pair.
        const auto t = std::uint8_t(bytes[++i]);
        if (t < 0x40 || t == 0x7F || t > 0xFC)
            return false;
    }
    return true;
}

} // namespace

// UTF-8 is tried before code page 932 because its rules are stricter. The reverse order would
// mistake UTF-8 text: "ああ" is E3 81 82 E3 81 82, which also passes as the three pairs E381, 82E3
// and 8182. Plain ASCII is reported as Utf8. The encoding is written to found only on success.
std::optional<QString> DecodeCsvBytes(QByteArrayView bytes, CsvEncoding *found)
{
    auto report = [found](CsvEncoding e) {
        if (found)
            *found = e;
    };
    if (bytes.startsWith(QByteArrayView(kBom, 3))) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(bytes.sliced(3));
        // The mark settles the encoding, so a decoding error here ends in none without trying code
        // page 932.
        if (decoder.hasError() || text.contains(QChar(0)))
            return std::nullopt;
        report(CsvEncoding::Utf8Bom);
        return text;
    }
    // A NUL never occurs in a text file of either encoding (UTF-16 files are full of them).
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        report(CsvEncoding::Utf8);
        return text;
    }
    if (!IsCp932Structure(bytes))
        return std::nullopt;
    report(CsvEncoding::Cp932);
    return FromCp932(std::string_view(bytes.data(), std::size_t(bytes.size())));
}

QByteArray EncodeCsvText(const QString &text, CsvEncoding encoding)
{
    if (encoding == CsvEncoding::Cp932) {
        const std::string bytes = ToCp932(text);
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    QByteArray bytes = encoding == CsvEncoding::Utf8Bom ? QByteArray(kBom, 3) : QByteArray();
    bytes += text.toUtf8();
    return bytes;
}

QString CsvField(const QString &value)
{
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
                       || value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!quote)
        return value;
    // Inner quotes are doubled before the outer ones are added, or the outer ones would be doubled
    // too: a"b becomes "a""b".
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvRecord(const std::vector<QString> &fields)
{
    QString record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += QLatin1Char(',');
        record += CsvField(fields[i]);
    }
    record += QStringLiteral("\r\n");
    return record;
}

// Walks the text once, collecting characters in field, fields in row and finished records in rows.
// The line counter follows the file's own line breaks, including those inside quotes, so reported
// lines match what an editor shows.
std::vector<CsvRow> ReadCsv(QStringView text, int maxRows, CsvReadProblem &problem)
{
    problem = {};
    std::vector<CsvRow> rows;
    CsvRow row;
    QString field;
    int line = 1;
    bool rowStarted = false;  // something of the current record was read
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto endRecord = [&]() -> bool {
        if (rowStarted) {
            // A comma stores only the field before it, so the last field is added here; "a,"
            // therefore gives two fields, the second empty.
            row.fields.push_back(field);
            // A record of one empty field is a blank line.
            if (!(row.fields.size() == 1 && row.fields[0].isEmpty())) {
                // Checked before adding: with maxRows 2 the third record that is not blank stops
                // the reading.
                if (int(rows.size()) >= maxRows) {
                    problem = {CsvReadProblem::Kind::TooManyRows, row.line};
                    return false;
                }
                rows.push_back(std::move(row));
            }
        }
        // The row may have been moved from, so it is replaced before its next use.
        row = CsvRow{};
        field.clear();
        rowStarted = false;
        return true;
    };
    while (i < n) {
        const QChar c = text[i];
        if (!rowStarted) {
            rowStarted = true;
            row.line = line;
        }
        // A quote opens a quoted field only while the field is empty; in ab"c it is an ordinary
        // character.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            // A quoted field: up to the quote that is not doubled.
            const int startLine = line;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar q = text[i];
                if (q == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // CR LF counts once, at its LF; a CR counts only when no LF follows. The
                // characters themselves stay in the field.
                if (q == QLatin1Char('\n') || (q == QLatin1Char('\r') && (i + 1 >= n || text[i + 1] != QLatin1Char('\n'))))
                    ++line;
                field += q;
                ++i;
            }
            // By now line has run to the end of the text, so the line where the quote opened is
            // reported. The records read so far are dropped.
            if (!closed) {
                problem = {CsvReadProblem::Kind::OpenQuote, startLine};
                return {};
            }
            // Text after the closing quote up to the separator is kept as it stands.
            continue;
        }
        if (c == QLatin1Char(',')) {
            row.fields.push_back(field);
            field.clear();
            ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            i += (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            ++line;
            if (!endRecord())
                return {};
            continue;
        }
        field += c;
        ++i;
    }
    // Stores a last record without a line break. After a final line break rowStarted is false and
    // nothing is added.
    if (!endRecord())
        return {};
    return rows;
}
