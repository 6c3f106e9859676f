/*
 * Works out what kind of drive a path lies on and answers questions about the medium there.
 * DriveKindOf and FirstRemovableMedium take type and device from QStorageInfo, add the kernel's
 * flag from IsRemovableDevice and leave the verdict to ClassifyDrive. LocalMedium keeps just its
 * folder and asks the system again at each call, so its answers follow a medium that is swapped or
 * unmounted.
 */
#include "wellog/backup/backup_medium.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

BackupMedium::~BackupMedium() = default;

const char *DriveKindText(DriveKind kind)
{
    switch (kind) {
    case DriveKind::Removable:
        return "フロッピーディスク";
    case DriveKind::Fixed:
        return "ハードディスク";
    case DriveKind::Remote:
        return "ネットワークドライブ";
    case DriveKind::RamDisk:
        return "ＲＡＭディスク";
    case DriveKind::Unknown:
        return "不明なドライブ";
    case DriveKind::CdRom:
    case DriveKind::Missing:
        break;
    }
    return "";
}

// The order of the tests decides: a vfat stick with the removable flag is Removable although vfat
// is also in the local list, and without the flag it is Fixed.
DriveKind ClassifyDrive(const QByteArray &fileSystemType, const QByteArray &device, bool removable, bool readOnly)
{
    const QByteArray type = fileSystemType.toLower();
    const bool opticalDevice = device.startsWith("/dev/sr") || device.startsWith("/dev/scd") || device.startsWith("/dev/cdrom");
    // An optical device with another file system counts as a CD-ROM drive only when mounted
    // read-only; a writable one is judged by the later tests.
    if (type == "iso9660" || type == "udf" || (opticalDevice && readOnly))
        return DriveKind::CdRom;
    static const char *const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
                                         "glusterfs", "fuse.sshfs", "sshfs", "fuse.davfs", "davfs", "fuse.rclone"};
    for (const char *name : remote) {
        if (type == name)
            return DriveKind::Remote;
    }
    if (type == "tmpfs" || type == "ramfs")
        return DriveKind::RamDisk;
    if (removable)
        return DriveKind::Removable;
    // These types are Fixed even when the device is no /dev/ path, as with a ZFS dataset name.
    static const char *const local[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "zfs", "f2fs", "jfs", "reiserfs",
                                        "vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk", "overlay", "hfsplus", "apfs"};
    for (const char *name : local) {
        if (type == name)
            return DriveKind::Fixed;
    }
    return device.startsWith("/dev/") ? DriveKind::Fixed : DriveKind::Unknown;
}

bool IsRemovableDevice(const QByteArray &device, const QString &sysRoot)
{
    if (!device.startsWith("/dev/"))
        return false;
    // /dev/mapper names and the like are links to the kernel's name of the device.
    const QString real = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath();
    // A link that cannot be resolved falls back to the given name: /dev/mapper/x leading to
    // /dev/dm-0 gives dm-0, otherwise x.
    const QString name = QFileInfo(real.isEmpty() ? QString::fromLocal8Bit(device) : real).fileName();
    QString block = QFileInfo(sysRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (block.isEmpty())
        block = sysRoot + QStringLiteral("/block/") + name;
    // A partition carries its disk's flag one folder up.
    if (QFileInfo::exists(block + QStringLiteral("/partition")))
        block = QFileInfo(block).path();
    QFile flag(block + QStringLiteral("/removable"));
    // The kernel ends the flag with a line break, hence the trim; an unreadable flag counts as not
    // removable.
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

namespace {

// The nearest existing folder along path.
QString ExistingAncestor(const QString &path)
{
    QString local = QDir::cleanPath(path);
    while (!local.isEmpty() && !QFileInfo::exists(local)) {
        const QString parent = QFileInfo(local).path();
        if (parent == local)
            return {};
        local = parent;
    }
    return local;
}

}  // namespace

DriveKind DriveKindOf(const QString &path)
{
    // A relative path has to be refused here, since climbing it would end at "." and report the
    // drive of the current folder.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return DriveKind::Missing;
    const QString existing = ExistingAncestor(path);
    if (existing.isEmpty())
        return DriveKind::Missing;
    const QStorageInfo storage(existing);
    if (!storage.isValid() || !storage.isReady())
        return DriveKind::Missing;
    return ClassifyDrive(storage.fileSystemType(), storage.device(), IsRemovableDevice(storage.device()),
                         storage.isReadOnly());
}

QString FirstRemovableMedium()
{
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        // A read-only volume cannot take a backup, so it is passed over, and readOnly can be given
        // as false below.
        if (!storage.isValid() || !storage.isReady() || storage.isReadOnly())
            continue;
        if (ClassifyDrive(storage.fileSystemType(), storage.device(), IsRemovableDevice(storage.device()), false)
            == DriveKind::Removable) {
            QString root = storage.rootPath();
            return root.endsWith(u'/') ? root : root + u'/';
        }
    }
    return {};
}

LocalMedium::LocalMedium(QString folder) : m_folder(std::move(folder))
{
}

std::optional<std::uint64_t> LocalMedium::FreeBytes() const
{
    const QStorageInfo storage(ExistingAncestor(m_folder));
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return std::uint64_t(storage.bytesAvailable());
}

bool LocalMedium::Changeable() const
{
    // When the mount folder vanishes with its medium, the nearest existing folder can lie on a
    // fixed drive, and the answer turns false.
    return DriveKindOf(m_folder) == DriveKind::Removable;
}

QString LocalMedium::DriveName() const
{
    const QStorageInfo storage(ExistingAncestor(m_folder));
    return storage.isValid() ? storage.rootPath() : m_folder;
}
