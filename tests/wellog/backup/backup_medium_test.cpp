/*
 * Checks the encoded form of the backup information record and how a path or device is sorted into
 * a kind of drive. The record is compared at fixed offsets as well as by a round trip, so a
 * mistake made alike in encoding and decoding still shows. Drive kinds are tested from plain
 * values, from a small imitation of the sysfs tree in a temporary folder, and from real paths.
 */
#include "wellog/backup/backup_medium.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "wellog/backup/backup_info.h"

TEST(BackupInfoTest, TwentyOneBytesLittleEndianFieldByField)
{
    BackupInfo info;
    // The two bytes differ so that a swapped order is noticed: 0x0102 has to be stored as 02 01.
    info.disk = 0x0102;
    info.time = BackupTime::FromDateTime(QDateTime(QDate(2026, 12, 13), QTime(9, 8, 7, 654)));
    info.continued = true;
    info.fileCount = 0x0304;
    const QByteArray bytes = info.Encode();
    ASSERT_EQ(bytes.size(), 21);
    const auto word = [&](int at) { return int(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8); };
    EXPECT_EQ(word(0), 0x0102);
    // year, month, day of week (Sunday 0), day, hour, minute, second, milliseconds
    const int time[] = {2026, 12, 0, 13, 9, 8, 7, 654};
    // The eight time words fill bytes 2 to 17. With the disk number before them, one flag byte at
    // 18 and the count at 19 the record is 2 + 16 + 1 + 2 = 21 bytes, without padding.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(word(2 + 2 * i), time[i]) << "word " << i;
    EXPECT_EQ(bytes[18], 1);
    EXPECT_EQ(word(19), 0x0304);
    EXPECT_EQ(BackupInfo::Decode(bytes), info);
    // The length must match exactly: 20 bytes and 22 bytes are both rejected.
    EXPECT_FALSE(BackupInfo::Decode(bytes.left(20)));
    EXPECT_FALSE(BackupInfo::Decode(bytes + '\0'));
}

TEST(DriveKindTest, KindsFromFileSystemDeviceAndRemovableFlag)
{
    // No single column settles the kind. The two vfat rows are both removable, yet one is a stick
    // and the other an optical drive; the ext4 rows differ by the removable flag; and the udf row
    // is optical without being read-only.
    struct Case
    {
        const char *what, *type, *device;
        bool removable, readOnly;
        DriveKind kind;
    } cases[] = {
        {"usb stick", "vfat", "/dev/sdb1", true, false, DriveKind::Removable},
        {"removable ext4 disk", "ext4", "/dev/sdc1", true, false, DriveKind::Removable},
        {"fixed disk", "ext4", "/dev/nvme0n1p2", false, false, DriveKind::Fixed},
        {"container root", "overlay", "overlay", false, false, DriveKind::Fixed},
        {"nfs share", "nfs4", "server:/home", false, false, DriveKind::Remote},
        {"windows share", "cifs", "//server/share", false, false, DriveKind::Remote},
        {"ram disk", "tmpfs", "tmpfs", false, false, DriveKind::RamDisk},
        {"ramfs", "ramfs", "ramfs", false, false, DriveKind::RamDisk},
        {"cd", "iso9660", "/dev/sr0", true, true, DriveKind::CdRom},
        {"dvd", "udf", "/dev/sr0", true, false, DriveKind::CdRom},
        {"read-only optical of another file system", "vfat", "/dev/sr1", true, true, DriveKind::CdRom},
        {"something else", "fuse.weird", "weird", false, false, DriveKind::Unknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClassifyDrive(c.type, c.device, c.removable, c.readOnly), c.kind);
    }
    EXPECT_STREQ(DriveKindText(DriveKind::Removable), "フロッピーディスク");
    EXPECT_STREQ(DriveKindText(DriveKind::Remote), "ネットワークドライブ");
    EXPECT_STREQ(DriveKindText(DriveKind::RamDisk), "ＲＡＭディスク");
    EXPECT_STREQ(DriveKindText(DriveKind::Fixed), "ハードディスク");
    EXPECT_STREQ(DriveKindText(DriveKind::Unknown), "不明なドライブ");
}

TEST(DriveKindTest, RemovableFlagOfTheDiskOfAPartition)
{
    QTemporaryDir sys;
    // Creates the parent folders first, and the file is closed when the local object goes out of
    // scope, so its content is on disk before the lookups.
    auto write = [&](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(sys.filePath(path)).path());
        QFile file(sys.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("block/sdb/removable"), "1\n");
    write(QStringLiteral("block/sdb/sdb1/partition"), "1\n");
    write(QStringLiteral("block/sda/removable"), "0\n");
    write(QStringLiteral("block/sda/sda1/partition"), "1\n");
    QDir().mkpath(sys.filePath(QStringLiteral("class/block")));
    // The first argument is the target and the second the link. As in sysfs, class/block holds
    // links into the tree where a partition's folder lies inside that of its disk.
    QFile::link(sys.filePath(QStringLiteral("block/sdb/sdb1")), sys.filePath(QStringLiteral("class/block/sdb1")));
    QFile::link(sys.filePath(QStringLiteral("block/sdb")), sys.filePath(QStringLiteral("class/block/sdb")));
    QFile::link(sys.filePath(QStringLiteral("block/sda/sda1")), sys.filePath(QStringLiteral("class/block/sda1")));
    // The folder of sdb1 has no removable file of its own, so the answer must come from sdb, one
    // level up.
    EXPECT_TRUE(IsRemovableDevice("/dev/sdb1", sys.path()));
    EXPECT_TRUE(IsRemovableDevice("/dev/sdb", sys.path()));
    EXPECT_FALSE(IsRemovableDevice("/dev/sda1", sys.path()));
    EXPECT_FALSE(IsRemovableDevice("tmpfs", sys.path()));
}

TEST(DriveKindTest, PathsOnNoFileSystemAreMissing)
{
    EXPECT_EQ(DriveKindOf(QString()), DriveKind::Missing);
    EXPECT_EQ(DriveKindOf(QStringLiteral("relative/folder")), DriveKind::Missing);
    EXPECT_EQ(DriveKindOf(QStringLiteral("A:\\")), DriveKind::Missing);
    // A folder that is still to be created has a kind too, which the question before creating it
    // needs.
    EXPECT_NE(DriveKindOf(QDir::tempPath() + QStringLiteral("/not/yet/made")), DriveKind::Missing);
}
