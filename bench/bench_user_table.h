#pragma once

#include <string>

#include <QByteArray>

#include "platform/text.h"

// The user table "ﾕｰｻﾞ.DBF" of the benchmarks: the fields "NO" (5) and "氏名" (30) and one
// record, user "    1" named "ベンチ".
inline QByteArray BenchUserTable()
{
    QByteArray table(32, '\0');
    table[0] = 3;
    table[4] = 1;
    table[8] = char(33 + 64);
    table[10] = 36;
    QByteArray number(32, '\0'), name(32, '\0');
    number.replace(0, 2, "NO");
    number[11] = 'C';
    number[16] = 5;
    const std::string field = Utf8ToCp932("氏名");
    name.replace(0, int(field.size()), QByteArray::fromStdString(field));
    name[11] = 'C';
    name[16] = 30;
    return table + number + name + char(0x0D) + " " + QByteArray("    1") +
           QByteArray::fromStdString(Utf8ToCp932("ベンチ")) + QByteArray(30 - 6, ' ') + char(0x1A);
}
