#pragma once

#include <cstdint>
#include <string_view>

#include "fenl_export.h"
#include "platform/owner.h"

// Flat record files: records of one fixed size back to back in a file of the system folder,
// with no header and no deletion mark. The record count is the file length divided by the
// record size; a trailing partial record is not a record. The owner argument is not used.

// Writes size bytes of data at position: 1, or 0 when the file cannot be opened for reading
// and writing or position lies beyond its end (a position equal to the length appends).
FENL_EXPORT int WriteBINRecord(Owner *owner, std::uint32_t position, std::uint16_t size, std::string_view name,
                               const void *data);
// Reads size bytes at position into buffer: 1, or 0 when the file cannot be opened or does
// not hold size bytes from position (buffer is then left untouched).
FENL_EXPORT int ReadBINRecord(Owner *owner, std::uint32_t position, std::uint16_t size, std::string_view name,
                              void *buffer);
// Rewrites the file without record index (0-based) through its temporary file and renames it
// over the file: 1, or 0 when the file cannot be opened, the record size is 0, index is
// greater than the record count, or the rewrite fails (the file is then unchanged). An index
// equal to the count removes nothing.
FENL_EXPORT int DeleteBINRecord(Owner *owner, std::uint16_t index, std::uint16_t recordSize, std::string_view name);
// The 1-based number of the first record from firstRecord (1-based; 0 counts as 1) on whose
// keyLength bytes at keyOffset equal the first keyLength bytes of key; 0 when there is none,
// the file cannot be opened, or the key does not lie within a record.
FENL_EXPORT std::uint16_t SearchBINRecord(Owner *owner, std::uint16_t recordSize, std::uint16_t keyLength,
                                          std::uint16_t keyOffset, std::uint16_t firstRecord, std::string_view name,
                                          const void *key);
