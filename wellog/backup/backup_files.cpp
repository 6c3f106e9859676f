/*
 * Lists, clears, copies and checks the table and diary files of a backup set. Listing and clearing
 * share BackupFileNames, so a change to what counts as part of a set also changes what gets
 * deleted. CopyPieces joins byte runs into one target and has Digest read the result back, while
 * CheckSetFiles looks inside the files for damage that a faithful copy would carry along. Failures
 * are returned to the caller; nothing here talks to the user.
 */
#include "wellog/backup/backup_files.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/files.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/backup/backup_info.h"
#include "wellog/users/diary_file.h"

namespace {

constexpr std::int64_t kChunk = 64 * 1024;

bool HasSuffix(const QString &name, const char *suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// A diary is named by ASCII digits alone: "12.DAT" and "12.dat" count, "A12.DAT" and ".DAT" do
// not. Cutting four characters matches the length of ".DAT", which the suffix test confirms.
bool IsDiaryName(const QString &name)
{
    const QString base = name.left(name.size() - 4);
    return HasSuffix(name, ".DAT") && !base.isEmpty()
           && std::all_of(base.begin(), base.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Hidden files are listed too, so they are neither missed by a backup nor left behind by a
// clearing.
QStringList FilesEndingIn(const QString &folder, const char *suffix)
{
    QStringList names;
    const QStringList all = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : all) {
        if (!HasSuffix(name, suffix) || IsWriteTemporaryName(name))
            continue;
        if (name.compare(QLatin1String(kBackupInfoName), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("wellog.lock"), Qt::CaseInsensitive) == 0)
            continue;
        names << name;
    }
    return names;
}

// The checksum and size of what a file holds now.
bool Digest(const QString &path, QByteArray &sum, std::int64_t &size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    size = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        // An empty read with an error ends the loop here; atEnd alone might never become true.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        hash.addData(chunk);
        size += chunk.size();
    }
    sum = hash.result();
    return file.error() == QFileDevice::NoError;
}

}  // namespace

QString FindInFolder(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // The exact name is tried first, so it wins where a case-sensitive file system holds several
    // spellings.
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList all = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &candidate : all) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(candidate);
    }
    return {};
}

QStringList BackupFileNames(const QString &folder)
{
    return FilesEndingIn(folder, ".DBF") + FilesEndingIn(folder, ".DAT");
}

bool ClearBackupFolder(const QString &folder)
{
    QStringList names = BackupFileNames(folder);
    // The information file is not among BackupFileNames and has to be added under the spelling
    // found on disk.
    if (const QString info = FindInFolder(folder, QLatin1String(kBackupInfoName)); !info.isEmpty())
        names << QFileInfo(info).fileName();
    bool cleared = true;
    const QDir dir(folder);
    // The removal stands before "&& cleared" so that it is still tried after an earlier failure;
    // swapped, the first failure would leave all later files in place.
    for (const QString &name : names)
        cleared = QFile::remove(dir.filePath(name)) && cleared;
    return cleared;
}

// One hash and one byte count run across all pieces, so the final comparison covers the joined
// target, not each source. Every return before Commit leaves the old target in place.
CopyOutcome CopyPieces(const std::vector<CopyPiece> &pieces, const QString &target, const CopyTick &tick)
{
    CopyOutcome outcome;
    CheckedFile out(target);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const CopyPiece &piece : pieces) {
        QFile in(piece.source);
        if (!in.open(QIODevice::ReadOnly) || (piece.offset > 0 && !in.seek(piece.offset))) {
            outcome.kind = CopyOutcome::Kind::ReadFailed;
            outcome.failedSource = piece.source;
            return outcome;
        }
        // A negative length means the rest after the offset: a file of 1000 bytes with offset 400
        // gives 600. A length of zero copies nothing, though the source must still open.
        std::int64_t left = piece.length < 0 ? in.size() - piece.offset : piece.length;
        while (left > 0) {
            // A piece of 150000 bytes is read as 65536, 65536 and 18928. A short read is fine,
            // since left drops by what actually arrived.
            const QByteArray chunk = in.read(std::min(left, kChunk));
            if (chunk.isEmpty()) {
                // A file that ends before its size said, or a read error.
                outcome.kind = CopyOutcome::Kind::ReadFailed;
                outcome.failedSource = piece.source;
                return outcome;
            }
            if (!out.Write(chunk)) {
                outcome.kind = CopyOutcome::Kind::WriteFailed;
                outcome.write = out.Result();
                return outcome;
            }
            hash.addData(chunk);
            left -= chunk.size();
            outcome.bytes += chunk.size();
            // The tick comes after the chunk was written and counted, so even a stop on the last
            // chunk prevents the commit.
            if (tick && !tick(outcome.bytes)) {
                outcome.kind = CopyOutcome::Kind::Aborted;
                return outcome;
            }
        }
    }
    outcome.write = out.Commit();
    if (!outcome.write.Ok()) {
        outcome.kind = CopyOutcome::Kind::WriteFailed;
        return outcome;
    }
    QByteArray sum;
    std::int64_t size = 0;
    // The target is opened afresh by its path, and both its size and SHA-256 must match what was
    // read from the sources. By now the new content has replaced the old.
    if (!Digest(target, sum, size) || size != outcome.bytes || sum != hash.result())
        outcome.kind = CopyOutcome::Kind::VerifyFailed;
    return outcome;
}

std::vector<std::string> CheckSetFiles(const QString &folder, const QStringList &names)
{
    std::vector<std::string> problems;
    // The table engine opens files by their name in the system folder.
    const QDir system(SystemDir());
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        if (HasSuffix(name, ".DBF")) {
            // The path is made relative to the system folder, so a set lying elsewhere can be
            // opened by the table engine as well.
            const std::string table = ToCp932(system.relativeFilePath(path));
            // The fields are read first; the record memory is requested only if that worked.
            // Either failure gives the same single line.
            if (GetDBFField(table) < 0 || !AllocDbfRecordMem(table))
                problems.push_back(name.toStdString() + ": the table is damaged or cannot be read");
        } else if (IsDiaryName(name)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                problems.push_back(name.toStdString() + ": cannot be read");
                continue;
            }
            // A set is a copy of sound files: a diary that needs repairs is a damaged copy.
            const DiaryFileContent content = DecodeDiaryFile(file.readAll());
            // Each problem the decoder reports is appended to the one line of its file, so the
            // list has at most one entry per name.
            if (content.status == DiaryFileContent::Status::Unreadable || content.status == DiaryFileContent::Status::Damaged) {
                std::string line = name.toStdString() + ": the diary is damaged";
                for (const std::string &problem : content.problems)
                    line += "; " + problem;
                problems.push_back(line);
            }
        }
    }
    return problems;
}
