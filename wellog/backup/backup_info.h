#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "platform/atomic_file.h"

// The information file "HDBKINFO.DAT" that marks a backup set: one at the root of the
// backup folder and of every further medium of a set. 21 bytes, little-endian, packed:
//
//   0   2   disk number (1 for the first medium or the only folder)
//   2  16   the local time the backup started, as eight 16-bit words: year, month,
//           day of week (0 Sunday), day, hour, minute, second, milliseconds
//  18   1   continued: 1 when the set goes on on the next medium, 0 on the last one
//  19   2   the number of *.DBF and *.DAT files of the system folder at the start
//
// Every medium of one set carries the same 16 time bytes: they identify the set.

extern const char *const kBackupInfoName;  // "HDBKINFO.DAT"
constexpr int kBackupInfoSize = 21;

struct BackupTime
{
    std::array<std::uint16_t, 8> words{};  // year, month, day of week, day, hour, minute, second, ms

    static BackupTime FromDateTime(const QDateTime &time);
    int Year() const { return words[0]; }
    int Month() const { return words[1]; }
    int Day() const { return words[3]; }
    int Hour() const { return words[4]; }
    int Minute() const { return words[5]; }
    bool operator==(const BackupTime &) const = default;
};

struct BackupInfo
{
    std::uint16_t disk = 1;
    BackupTime time;
    bool continued = false;
    std::uint16_t fileCount = 0;

    QByteArray Encode() const;
    // Nothing unless bytes is exactly one information file.
    static std::optional<BackupInfo> Decode(const QByteArray &bytes);
    bool operator==(const BackupInfo &) const = default;
};

// The information file of folder (its name matched without regard to letter case);
// nothing when there is none or it is not 21 bytes.
std::optional<BackupInfo> ReadBackupInfo(const QString &folder);
// Writes the information file into folder through the checked write path, replacing one
// that is there.
WriteResult WriteBackupInfo(const QString &folder, const BackupInfo &info);
