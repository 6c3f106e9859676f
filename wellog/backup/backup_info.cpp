/*
 * Converts the record of one medium to its 21 bytes and back, and moves it between memory and a
 * folder. Encode and Decode spell out the same offsets separately, so a layout change has to be
 * made in both. Reading answers nothing for a missing, unreadable or wrongly sized file, while
 * writing hands the WriteResult to the caller.
 */
#include "wellog/backup/backup_info.h"

#include <QDir>
#include <QFile>

#include "wellog/backup/backup_files.h"

const char *const kBackupInfoName = "HDBKINFO.DAT";

BackupTime BackupTime::FromDateTime(const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    BackupTime t;
    // Qt numbers Monday 1 to Sunday 7; the remainder makes Sunday 0 and leaves the other days
    // alone.
    t.words = {std::uint16_t(date.year()),   std::uint16_t(date.month()),  std::uint16_t(date.dayOfWeek() % 7),
               std::uint16_t(date.day()),    std::uint16_t(clock.hour()),  std::uint16_t(clock.minute()),
               std::uint16_t(clock.second()), std::uint16_t(clock.msec())};
    return t;
}

namespace {

// Low byte first: 0x0102 is stored as 02 01. Both bytes must already exist in the array.
void Put16(QByteArray &bytes, int at, std::uint16_t value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

std::uint16_t Get16(const QByteArray &bytes, int at)
{
    // The casts to unsigned bytes keep a byte such as 0xFF from being sign-extended into the high
    // half where char is signed.
    return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

}  // namespace

QByteArray BackupInfo::Encode() const
{
    QByteArray bytes(kBackupInfoSize, '\0');
    Put16(bytes, 0, disk);
    for (int i = 0; i < 8; ++i)
        Put16(bytes, 2 + 2 * i, time.words[std::size_t(i)]);
    bytes[18] = continued ? 1 : 0;
    Put16(bytes, 19, fileCount);
    return bytes;
}

std::optional<BackupInfo> BackupInfo::Decode(const QByteArray &bytes)
{
    if (bytes.size() != kBackupInfoSize)
        return std::nullopt;
    BackupInfo info;
    info.disk = Get16(bytes, 0);
    for (int i = 0; i < 8; ++i)
        info.time.words[std::size_t(i)] = Get16(bytes, 2 + 2 * i);
    info.continued = bytes[18] != 0;
    info.fileCount = Get16(bytes, 19);
    return info;
}

std::optional<BackupInfo> ReadBackupInfo(const QString &folder)
{
    const QString path = FindInFolder(folder, QString::fromLatin1(kBackupInfoName));
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    // The size is tested before the read, so a big file of this name is never loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() != kBackupInfoSize)
        return std::nullopt;
    return BackupInfo::Decode(file.readAll());
}

WriteResult WriteBackupInfo(const QString &folder, const BackupInfo &info)
{
    // An information file of another letter case is the same file: it is replaced, not doubled.
    QString path = FindInFolder(folder, QString::fromLatin1(kBackupInfoName));
    if (path.isEmpty())
        path = QDir(folder).filePath(QString::fromLatin1(kBackupInfoName));
    return WriteFileAtomically(path, info.Encode());
}
