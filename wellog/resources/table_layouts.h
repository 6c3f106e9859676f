#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>

#include "platform/owner.h"
#include "tables/dbf.h"

// The tables of the system folder and the fields their readers rely on. The readers take
// fields by position (the user number in the first 5 bytes, the basal standard at byte 13)
// or by name (a search over "氏名"), so a table of another layout, such as the food
// catalogue copied over the user table, must never be read as the table it replaced.

// Empty when the table is not one the system knows, cannot be read (its readers say so
// themselves) or has the fields it must have; otherwise the problem in one sentence:
// "the fields are not those of the user table (NO 5, 氏名 30)" (UTF-8).
std::string TableLayoutProblem(std::string_view table);
// True unless TableLayoutProblem names a problem.
bool TableLayoutFits(std::string_view table);
// The bytes of the table holding no records, with the fields its readers expect; empty for
// a table the system does not know.
QByteArray EmptyTableImage(std::string_view table);

// The engine's readers, refusing a known table of the wrong layout as they refuse a
// damaged one: no block, DBFRead::Error.
std::optional<DBFRecordBlock> ReadKnownTable(std::string_view table);
DBFRead ReadKnownRecord(Owner *owner, std::string_view table, std::uint32_t index, std::vector<std::uint8_t> &data);
