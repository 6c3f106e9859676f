#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "fenl_export.h"
#include "platform/owner.h"

// Replacing one record of a table whose records are kept in ascending key order.

enum class DBFReplace : int { Error = 0, Replaced = 1, NotFound = 2, KeyTaken = 3 };

// Takes record index out and puts data (record_length - 1 bytes) in at the place its key
// belongs, in one rewrite of the table, so that the table never is without either
// record. NotFound when record index is not a live record; KeyTaken, with nothing
// written, when another live record has the same key; Error when the table cannot be
// read or written (the table is unchanged).
FENL_EXPORT DBFReplace ReplaceDBFRecord(Owner *owner, std::string_view table, std::uint32_t index,
                                        std::span<const std::uint8_t> data, std::string_view keyField);
