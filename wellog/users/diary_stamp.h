#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "wellog/users/diary_file.h"

// What a diary file held when the program last read or wrote it: a hash of its bytes and
// the identity of the file (a replaced or touched file has another). Saving a diary whose
// bytes would be the same into the same file is skipped.

struct FileIdentity
{
    std::uint64_t id = 0;        // the file's number on its device
    std::uint64_t size = 0;
    std::int64_t modified = 0;   // nanoseconds
    bool operator==(const FileIdentity &) const = default;
};

// The identity of the file at path; nothing when it cannot be looked at.
std::optional<FileIdentity> IdentityOf(const QString &path);

// A 64-bit hash of a stream of bytes, the same however the stream is cut into pieces.
class ContentHash
{
public:
    void Add(const std::uint8_t *bytes, std::size_t size);
    std::uint64_t Value() const;

private:
    void Mix(std::uint64_t word);
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
    std::uint64_t m_pending = 0;
    int m_pendingBytes = 0;
    std::uint64_t m_total = 0;
};

// The hash of the bytes EncodeDiaryFile gives for header and days.
std::uint64_t DiaryContentHash(const DiaryHeader &header, const std::vector<DayRecord> &days);

struct DiaryStamp
{
    std::uint64_t content = 0;
    FileIdentity file;
    bool operator==(const DiaryStamp &) const = default;
};
