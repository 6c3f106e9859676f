/*
 * Computes the two halves of a DiaryStamp: the file's identity from the file system and a hash of
 * the diary's encoded bytes.
 */
#include "wellog/users/diary_stamp.h"

#include <cstring>

#include <QFileInfo>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#endif

std::optional<FileIdentity> IdentityOf(const QString &path)
{
#if defined(Q_OS_WIN)
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // With no file number here, id stays 0 and size and time must tell files apart.
    return FileIdentity{0, std::uint64_t(info.size()), info.lastModified().toMSecsSinceEpoch() * 1000000};
#else
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{std::uint64_t(status.st_ino) ^ (std::uint64_t(status.st_dev) << 48), std::uint64_t(status.st_size),
                        std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
#endif
}

void ContentHash::Mix(std::uint64_t word)
{
    m_state ^= word * 0x87C37B91114253D5ull;
    m_state = (m_state << 31 | m_state >> 33) * 0x4CF5AD432745937Full;
}

// Completes a pending word first, then takes whole words, then keeps the rest pending. Pieces of 3
// and 10 bytes mix one word and leave 5 pending, as 13 bytes at once do. The shifts put the first
// byte lowest, matching memcpy on a little-endian machine.
void ContentHash::Add(const std::uint8_t *bytes, std::size_t size)
{
    m_total += size;
    while (size > 0 && m_pendingBytes > 0) {
        m_pending |= std::uint64_t(*bytes++) << (8 * m_pendingBytes);
        --size;
        if (++m_pendingBytes == 8) {
            Mix(m_pending);
            m_pending = 0;
            m_pendingBytes = 0;
        }
    }
    for (; size >= 8; bytes += 8, size -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        Mix(word);
    }
    for (; size > 0; --size)
        m_pending |= std::uint64_t(*bytes++) << (8 * m_pendingBytes++);
}

std::uint64_t ContentHash::Value() const
{
    // The total separates streams differing only in trailing zero bytes, which can leave m_pending
    // unchanged.
    std::uint64_t h = m_state ^ (m_pending * 0x87C37B91114253D5ull) ^ m_total;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

std::uint64_t DiaryContentHash(const DiaryHeader &header, const std::vector<DayRecord> &days)
{
    ContentHash hash;
    EncodeDiaryFile(header, days, [&hash](const char *bytes, std::size_t size) {
        hash.Add(reinterpret_cast<const std::uint8_t *>(bytes), size);
        return true;
    });
    return hash.Value();
}
