#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>

// The drive a backup goes to or a restore comes from, and the medium in it.

// The kinds of drive the confirmations name; CdRom and Missing are refused.
enum class DriveKind { Removable, Fixed, Remote, RamDisk, Unknown, CdRom, Missing };

// "フロッピーディスク", "ハードディスク", "ネットワークドライブ", "ＲＡＭディスク", "不明なドライブ"
// (empty for the refused kinds).
const char *DriveKindText(DriveKind kind);

// The kind of a mounted file system: its type, its device, the kernel's removable flag of
// the device and whether it is mounted read-only.
DriveKind ClassifyDrive(const QByteArray &fileSystemType, const QByteArray &device, bool removable, bool readOnly);
// The kernel's removable flag of a block device ("/dev/sdb1": /sys/block/sdb/removable);
// sysRoot stands for "/sys".
bool IsRemovableDevice(const QByteArray &device, const QString &sysRoot = QStringLiteral("/sys"));
// The kind of the drive holding path (the nearest existing folder along it); Missing for a
// path that is not absolute or lies on no mounted file system.
DriveKind DriveKindOf(const QString &path);
// The first mounted removable medium ("/media/a/STICK/"), or empty.
QString FirstRemovableMedium();

// The medium seam: where the files of the medium now in the drive go, its free space, and
// the change of media. The program uses LocalMedium; tests pretend that folders are media.
class BackupMedium
{
public:
    virtual ~BackupMedium();
    // The folder of the set on the medium now in the drive.
    virtual QString Folder() const = 0;
    // Free bytes on that medium; nothing when they cannot be read.
    virtual std::optional<std::uint64_t> FreeBytes() const = 0;
    // True when another medium can take the place of this one (a removable drive): a file
    // that does not fit is continued on the next medium.
    virtual bool Changeable() const = 0;
    // The drive as the medium-change questions name it.
    virtual QString DriveName() const = 0;
    // The user said that the next medium is in the drive.
    virtual void MediumChanged() {}
};

// A folder of a mounted drive.
class LocalMedium : public BackupMedium
{
public:
    explicit LocalMedium(QString folder);
    QString Folder() const override { return m_folder; }
    std::optional<std::uint64_t> FreeBytes() const override;
    bool Changeable() const override;
    QString DriveName() const override;

private:
    QString m_folder;
};
