#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Comma-separated text as spreadsheets write it: fields separated by commas, records by
// CR LF (a lone LF or CR is taken too), a field that holds a comma, a quote or a line
// break enclosed in double quotes with its quotes doubled.

enum class CsvEncoding { Utf8Bom, Utf8, Cp932 };

// The text of a file's bytes: UTF-8 with or without its byte order mark, or Shift_JIS
// (code page 932). None when the bytes are neither (another encoding, or binary data).
std::optional<QString> DecodeCsvBytes(QByteArrayView bytes, CsvEncoding *found = nullptr);
// The bytes of a text in an encoding; the byte order mark leads for Utf8Bom.
QByteArray EncodeCsvText(const QString &text, CsvEncoding encoding);

// One field as written: quoted when it holds a comma, a quote, a CR or an LF.
QString CsvField(const QString &value);
// A record of fields joined by commas and ended by CR LF.
QString CsvRecord(const std::vector<QString> &fields);

struct CsvRow
{
    int line = 0;  // the line of the file the record starts on (1-based)
    std::vector<QString> fields;
};

struct CsvReadProblem
{
    enum class Kind { None, OpenQuote, TooManyRows };
    Kind kind = Kind::None;
    int line = 0;  // where the open quote starts
};

// Splits a text into records; a quote that is never closed, or more than maxRows records,
// stop the reading with the problem set. Blank lines give no record.
std::vector<CsvRow> ReadCsv(QStringView text, int maxRows, CsvReadProblem &problem);
