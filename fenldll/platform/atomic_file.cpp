#include "platform/atomic_file.h"

#include <filesystem>

#include <QFile>
#include <QSaveFile>

#if defined(Q_OS_UNIX)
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
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    return !error;
}
