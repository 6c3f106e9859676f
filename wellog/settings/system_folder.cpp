/*
 * Decides which folders may hold the system data and copies that data from one folder to another.
 * CheckSystemFolder judges a typed folder, BrowsedSystemFolder completes a picked one, and
 * HoldsSystemData tells whether a copy makes sense. CopySystemFolder lists the files first, then
 * writes and reads back one after another, ending at the first failure. Paths are brought to one
 * canonical spelling before they are compared.
 */
#include "wellog/settings/system_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/settings.h"

namespace {

QString Refusal(const QString &folder)
{
    return QStringLiteral("%1をシステムフォルダとして設定することはできません。\n再度、確認して下さい。").arg(folder);
}

bool EndsInSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

// Adds the platform's separator unless the text already ends in either kind, so a second call
// changes nothing.
QString WithSeparator(const QString &folder)
{
    return EndsInSeparator(folder) ? folder : folder + QDir::separator();
}

// The folder as one spelling for comparisons: absolute, cleaned, links resolved when it exists.
QString Canonical(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool IsInside(const QString &path, const QString &folder)
{
    // The separator is added before the prefix test so that "/data2" does not count as inside
    // "/data". Both paths must already be canonical.
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

SystemFolderCheck CheckSystemFolder(const QString &text)
{
    SystemFolderCheck check;
    // Compared as plain text, so the drive root is refused even where such a path does not count
    // as absolute.
    if (text == QLatin1String("c:\\") || text == QLatin1String("C:\\")) {
        check.result = SystemFolderCheck::Result::Refused;
        check.message = Refusal(text);
        return check;
    }
    const QString native = QDir::fromNativeSeparators(text);
    if (!text.isEmpty() && QDir::isAbsolutePath(native)) {
        const QString canonical = Canonical(native);
        // Tested on the resolved path, so a link to the home folder or to a root is refused as
        // well.
        if (QDir(canonical).isRoot() || canonical == Canonical(QDir::homePath())) {
            check.result = SystemFolderCheck::Result::Refused;
            check.message = Refusal(text);
            return check;
        }
    }
    // Only an existing folder named by its whole path will do; a relative path would depend
    // on the folder the program happens to run in.
    if (text.isEmpty() || !QDir::isAbsolutePath(native) || !QFileInfo(native).isDir()) {
        check.result = SystemFolderCheck::Result::Missing;
        check.message = QStringLiteral("指定されたシステムフォルダは存在しません。\n再度、確認して下さい。");
        return check;
    }
    check.result = SystemFolderCheck::Result::Ok;
    check.folder = WithSeparator(text);
    return check;
}

QString BrowsedSystemFolder(const QString &chosen)
{
    if (chosen.isEmpty())
        return chosen;
    // Both "D" and "D:" become "D:\"; a longer path only gets its separator.
    if (chosen.size() < 3 && chosen.at(0).isLetter() && chosen != QLatin1String("/"))
        return chosen.left(1) + QStringLiteral(":\\");
    return WithSeparator(chosen);
}

// The food catalogue stands for the whole data. Names are compared one by one, so letter case does
// not matter on a case-sensitive file system either; a folder that does not exist lists nothing
// and gives false.
bool HoldsSystemData(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const QString catalogue = QStringLiteral("料理食品.DBF");
    for (const QString &name : names) {
        if (name.compare(catalogue, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Files copied before a failure or a stop stay in the new folder, and result.files counts only
// those read back without a difference. ok is set at the very end, so each early return leaves it
// unset.
FolderCopyResult CopySystemFolder(const QString &from, const QString &to,
                                  const std::function<bool(int done, int total)> &progress)
{
    FolderCopyResult result;
    const QString source = Canonical(from);
    const QString target = Canonical(to);

    // The list is taken first, so that nothing written into the new folder is listed when
    // the new folder lies inside the old one; the new folder's own subtree is left out.
    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Leftover temporary files of interrupted writes are not system data. If both folders are
        // the same, all files lie inside the target, so the list is empty and the copy ends well
        // with 0 files.
        if (IsInside(Canonical(QFileInfo(path).absolutePath()), target) || IsWriteTemporaryName(it.fileName()))
            continue;
        files << path;
    }

    const QDir sourceDir(source);
    for (const QString &path : files) {
        // Called before each file with the number finished: three files give 0, 1 and 2 of 3. The
        // failure path stays empty on a stop, which the caller relies on.
        if (progress && !progress(result.files, int(files.size()))) {
            result.failure.error = WriteError::Failed;
            return result;
        }
        // Keeps the subfolders: "/old/sound/a.wav" copied to "/new" becomes "/new/sound/a.wav".
        const QString relative = sourceDir.relativeFilePath(path);
        const QString copy = QDir(target).filePath(relative);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            result.failure.error = WriteError::Failed;
            result.failure.path = path;
            return result;
        }
        const QByteArray content = in.readAll();
        in.close();
        // The write needs its folder to exist; mkpath also succeeds when it already does.
        if (!QDir().mkpath(QFileInfo(copy).absolutePath())) {
            result.failure.error = WriteError::Failed;
            result.failure.path = copy;
            return result;
        }
        const WriteResult written = WriteFileAtomically(copy, content);
        if (!written) {
            result.failure = written;
            return result;
        }
        // The event programs must stay runnable: the copy gets the original's permissions.
        QFile::setPermissions(copy, QFile::permissions(path));
        // The copy is read again and compared with the bytes still in memory, so a difference is
        // found before the settings point to the new folder.
        QFile back(copy);
        if (!back.open(QIODevice::ReadOnly) || back.readAll() != content) {
            result.verifyFailed = true;
            result.failure.error = WriteError::Failed;
            result.failure.path = copy;
            return result;
        }
        ++result.files;
    }
    result.ok = true;
    return result;
}

// Finds out by trying: a probe value is written to the machine settings and removed again. Only a
// result of 1 counts as written.
bool MachineSettingsWritable()
{
    if (SetSettingsValue(SettingsScope::Machine, "TEST", "VISTA") != 1)
        return false;
    RemoveSettingsValue(SettingsScope::Machine, "TEST");
    return true;
}
