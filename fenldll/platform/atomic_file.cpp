#include "platform/atomic_file.h"

#include <filesystem>

#include <QFile>
#include <QSaveFile>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

bool WriteFileAtomically(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ReplaceFile(const QString &temporary, const QString &target)
{
    {
        // Flush the finished copy to disk before it takes the old file's place.
        QFile file(temporary);
        if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            return false;
        file.flush();
#if defined(Q_OS_UNIX)
        ::fsync(file.handle());
#endif
    }
    std::error_code error;
    const std::filesystem::path to(target.toStdU16String());
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()), to, error);
    if (error)
        return false;
#if defined(Q_OS_UNIX)
    // The rename lives in the folder: flush it too, so the new file survives a power loss.
    const int folder = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#endif
    return true;
}
