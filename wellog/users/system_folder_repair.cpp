#include "wellog/users/system_folder_repair.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/users/diary_conversion.h"
#include "wellog/users/diary_file.h"
#include "wellog/users/user_diary.h"

namespace {

const char *const kCaption = "データの点検";

// The user number of a diary's file name ("12.DAT", letter case aside), or -1.
long DiaryNumberOf(const QString &file)
{
    static const QRegularExpression diary(QStringLiteral("^([0-9]{1,9})\\.dat$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = diary.match(file);
    if (!match.hasMatch())
        return -1;
    const long number = match.captured(1).toLong();
    // "012.DAT" is no diary of user 12: the program names it "12.DAT".
    return QString::number(number) == match.captured(1) ? number : -1;
}

QString OnDisk(const std::string &cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

// The number and name a diary's header gives (both formats keep them at the same place),
// when the file starts like a diary.
std::optional<std::pair<long, std::string>> DiaryOwnerOf(const QString &path)
{
    QFile file(path);
    char head[36];
    if (!file.open(QIODevice::ReadOnly) || file.read(head, sizeof head) != qint64(sizeof head))
        return std::nullopt;
    if (head[0] != 'A' && head[0] != 'B')
        return std::nullopt;
    const std::size_t length = strnlen(head + 5, 31);
    if (length == 0 || length > 30)
        return std::nullopt;
    std::string name(head + 5, length);
    CutStringSpace(name);
    if (name.empty())
        return std::nullopt;
    return std::make_pair(long(qFromLittleEndian<qint32>(head + 1)), name);
}

// The file a temporary file was to replace, where its name tells it.
QString TemporaryTarget(const QString &name)
{
    if (IsWriteTemporaryName(name))
        return name.chopped(11);  // ".XXXXXX.tmp"
    if (!name.endsWith(QStringLiteral(".tmp"), Qt::CaseInsensitive))
        return name.chopped(7);   // ".XXXXXX"
    if (name.count(QLatin1Char('.')) >= 2)
        return name.chopped(4);   // ".tmp"
    return {};
}

// A free name beside file for a diary kept out of the user table.
QString UnlistedName(const QDir &dir, const QString &file)
{
    for (int n = 1;; ++n) {
        const QString name = file + QStringLiteral(".unlisted") + (n > 1 ? QString::number(n) : QString());
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

// One message of what the start-up repair did (none when it did nothing).
void TellRepairs(Owner *owner, const QStringList &done, bool failed)
{
    if (done.isEmpty())
        return;
    const QString text = QStringLiteral("データフォルダを点検し、途中で終わっていた作業の跡を次のとおり直しました。\n\n・") +
                         done.join(QStringLiteral("\n・"));
    ShowOwnerMessage(owner, text.toStdString(), kCaption, failed ? MsgIcon::Warning : MsgIcon::Information);
}

} // namespace

bool IsLeftoverTemporaryName(const QString &name)
{
    static const QRegularExpression saveFile(QStringLiteral("^.+\\.(dat|dbf|bin)\\.[a-z0-9]{6}$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return IsWriteTemporaryName(name) || name.endsWith(QStringLiteral(".tmp"), Qt::CaseInsensitive) ||
           saveFile.match(name).hasMatch();
}

std::vector<FolderFinding> InspectSystemFolder()
{
    using Kind = FolderFinding::Kind;
    std::vector<FolderFinding> findings;
    const QDir dir(SystemDir());
    for (const QString &folder : InterruptedMigrationFolders())
        findings.push_back({Kind::InterruptedMigration, folder, -1, {}});
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &file : files) {
        if (IsLeftoverTemporaryName(file))
            findings.push_back({Kind::LeftoverTemporary, file, -1, {}});
    }

    const auto users = ReadUserTable();
    if (!users)
        return findings;
    for (const UserEntry &user : *users) {
        const std::string diary = DiaryFileName(user.number);
        if (!QFileInfo::exists(SystemPath(diary)))
            findings.push_back({Kind::RowWithoutDiary, OnDisk(diary), user.number, user.name});
    }
    for (const QString &file : files) {
        const long number = DiaryNumberOf(file);
        if (number < 0 || std::any_of(users->begin(), users->end(), [number](const UserEntry &u) { return u.number == number; }))
            continue;
        const auto owner = DiaryOwnerOf(dir.filePath(file));
        findings.push_back({Kind::DiaryWithoutRow, file, number, owner ? owner->second : std::string()});
    }
    return findings;
}

void RepairSystemFolder(Owner *owner, const QStringList &earlier, bool earlierFailed)
{
    using Kind = FolderFinding::Kind;
    QStringList done;
    bool failed = false;
    auto fail = [&](const QString &line) {
        done << line;
        failed = true;
    };

    if (earlierFailed) {
        TellRepairs(owner, earlier, true);
        return;
    }
    done << earlier;

    switch (FinishInterruptedMigration()) {
    case MigrationRepair::None:
        break;
    case MigrationRepair::Completed:
        done << QStringLiteral("途中で終わっていたウェルログフリーからのデータ移行を最後まで行いました。");
        break;
    case MigrationRepair::Undone:
        done << QStringLiteral("途中で終わっていたウェルログフリーからのデータ移行を取り消しました。データは移行前のままです。");
        break;
    case MigrationRepair::Failed:
        fail(QStringLiteral("途中で終わっていたウェルログフリーからのデータ移行を続けられませんでした（「%1」ﾌｫﾙﾀﾞ）。")
                 .arg(InterruptedMigrationFolders().join(QStringLiteral("」「"))));
        break;
    }

    const QDir dir(SystemDir());
    int removed = 0;
    for (const FolderFinding &f : InspectSystemFolder()) {
        if (f.kind != Kind::LeftoverTemporary)
            continue;
        // A finished copy of a diary that is itself missing is the diary: it takes its place.
        const QString target = TemporaryTarget(f.file);
        if (DiaryNumberOf(target) >= 0 && !QFileInfo::exists(dir.filePath(target))) {
            const auto bytes = ReadSystemFile(ToCp932(f.file));
            if (bytes && DecodeDiaryFile(*bytes).status == DiaryFileContent::Status::Sound &&
                QFile::rename(dir.filePath(f.file), dir.filePath(target))) {
                done << QStringLiteral("ユーザーデータ「%1」が無かったため、書き終えていた一時ファイル「%2」を「%1」に戻しました。")
                            .arg(target, f.file);
                continue;
            }
        }
        if (QFile::remove(dir.filePath(f.file)))
            ++removed;
        else
            fail(QStringLiteral("一時ファイル「%1」を削除できませんでした。").arg(f.file));
    }
    if (removed > 0)
        done << QStringLiteral("書込みの途中で残った一時ファイルを%1個削除しました。").arg(removed);

    // Rows go before diaries are listed again, so that a diary can take a name a row freed.
    const std::vector<FolderFinding> findings = InspectSystemFolder();
    std::vector<FolderFinding> rows;
    for (const FolderFinding &f : findings) {
        if (f.kind == Kind::RowWithoutDiary)
            rows.push_back(f);
    }
    const auto users = ReadUserTable();
    // Later records first: removing one moves the records after it.
    for (auto it = rows.rbegin(); users && it != rows.rend(); ++it) {
        const auto user = std::find_if(users->begin(), users->end(), [&](const UserEntry &u) { return u.number == it->number; });
        const QString name = OnDisk(it->name);
        NoteWriteFailure(WriteResult());
        if (user != users->end() && (DeleteDBFNoRecord(nullptr, UserTableName(), user->record) == DBFDeleteNo::Deleted ||
                                     LastWriteFailure().replaced))
            done << QStringLiteral("「%1」さんのユーザーデータ「%2」が無いため、「%1」さんをユーザーの一覧から外しました。")
                        .arg(name, it->file);
        else
            fail(QStringLiteral("「%1」さんのユーザーデータ「%2」がありません。%3")
                     .arg(name, it->file, QString::fromStdString(UserTableWriteFailure())));
    }
    for (const FolderFinding &f : findings) {
        if (f.kind != Kind::DiaryWithoutRow)
            continue;
        const auto header = DiaryOwnerOf(dir.filePath(f.file));
        NoteWriteFailure(WriteResult());
        // A header of another user, or a name the table already holds, is not listed.
        const AddUserRowResult added =
            header && header->first == f.number ? AddUserRow(f.number, header->second) : AddUserRowResult::NameTaken;
        if (added == AddUserRowResult::Added || (added == AddUserRowResult::Failed && LastWriteFailure().replaced)) {
            done << QStringLiteral("ユーザーの一覧に無かったユーザーデータ「%1」を「%2」さんとして一覧に戻しました。")
                        .arg(f.file, OnDisk(header->second));
        } else if (added == AddUserRowResult::Failed) {
            fail(QStringLiteral("ユーザーの一覧に無かったユーザーデータ「%1」を一覧に戻せませんでした。%2")
                     .arg(f.file, QString::fromStdString(UserTableWriteFailure())));
        } else {
            // Its header names no user it could be listed as: kept, out of the way of a
            // new user who gets its number.
            const QString kept = UnlistedName(dir, f.file);
            if (QFile::rename(dir.filePath(f.file), dir.filePath(kept)))
                done << QStringLiteral("ユーザーデータ「%1」はどのユーザーのものか分からないため、「%2」という名前で残しました。")
                            .arg(f.file, kept);
            else
                fail(QStringLiteral("ユーザーデータ「%1」はどのユーザーのものか分かりません。").arg(f.file));
        }
    }

    TellRepairs(owner, done, failed);
}
