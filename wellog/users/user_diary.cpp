#include "wellog/users/user_diary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QFile>
#include <QFileInfo>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "tables/dbf_replace.h"
#include "wellog/resources/table_layouts.h"
#include "wellog/users/diary_conversion.h"
#include "wellog/users/diary_reading.h"
#include "wellog/users/favourites_file.h"
#include "wellog/users/seasonal_marks.h"

namespace {

constexpr std::size_t kUserRecordSize = 35;

// Writes a diary whole through the checked write path, encoding it piece by piece.
WriteResult WriteDiaryFile(const std::string &name, const DiaryHeader &header, const std::vector<DayRecord> &days)
{
    CheckedFile file(SystemPath(name));
    EncodeDiaryFile(header, days, [&file](const char *bytes, std::size_t size) { return file.Write(bytes, size); });
    return file.Commit();
}

const char *const kReadFailed = "ユーザーデータ(*.DAT)の読み込みに失敗しました。";
const char *const kWriteFailed = "ユーザーデータ(*.DAT)の書込みに失敗しました。";
const char *const kTableWriteFailed = "ユーザー情報(ﾕｰｻﾞ.DBF)の書込みに失敗しました。";

long UserNumberOf(const std::uint8_t *data)
{
    return std::strtol(std::string(reinterpret_cast<const char *>(data), 5).c_str(), nullptr, 10);
}

// The name padded with spaces to the 30 bytes of the table's name field.
std::string PaddedName(std::string_view name)
{
    std::string padded(name.substr(0, Cp932FitLength(name, 30)));
    padded.resize(30, ' ');
    return padded;
}

std::vector<std::uint8_t> UserRecord(long number, std::string_view name)
{
    char text[16];
    std::snprintf(text, sizeof text, "%5ld", number);
    std::string record = std::string(text).substr(0, 5) + PaddedName(name);
    return {record.begin(), record.end()};
}

// The record of the user table whose name equals name exactly (the search pads it to 30
// characters, so a name that only begins another user's name is not taken for it).
// -1 none, -2 the table cannot be read.
int FindUserRecord(Owner *owner, std::string_view name)
{
    const std::string table = UserTableName();
    if (!TableLayoutFits(table))
        return -2;
    DBFSearchResults results = AllocSearchDBFMem();
    const std::string key = Utf8ToCp932("氏名:") + PaddedName(name);
    const int count = SearchDBFRecord(owner, results, nullptr, table, Utf8ToCp932("氏名"), key);
    if (count < 0)
        return -2;
    return count == 0 ? -1 : int(results.front());
}

std::string UserName(const DiaryHeader &header)
{
    return std::string(FieldBytes(header.user_name));
}

QString NameText(const DiaryHeader &header)
{
    return FieldText(header.user_name);
}

} // namespace

const char *const kUserTableReadFailed = "ユーザー情報(ﾕｰｻﾞ.DBF)の読み込みに失敗しました。";

std::string UserTableName()
{
    return Utf8ToCp932("ﾕｰｻﾞ.DBF");
}

std::optional<std::vector<UserEntry>> ReadUserTable()
{
    const auto block = ReadKnownTable(UserTableName());
    if (!block || block->record_length < kUserRecordSize + 1)
        return std::nullopt;
    std::vector<UserEntry> users;
    for (std::uint32_t r = 0; r < block->record_count; ++r) {
        const std::uint8_t *record = block->Record(r);
        if (record[0] == '*')
            continue;
        std::string name(reinterpret_cast<const char *>(record) + 6, 30);
        name.resize(strnlen(name.c_str(), name.size()));
        CutStringSpace(name);
        users.push_back({r, UserNumberOf(record + 1), name});
    }
    return users;
}

long ChooseUserNumber()
{
    const auto block = ReadKnownTable(UserTableName());
    if (!block || block->record_length < 6)
        return 0;
    std::vector<bool> used(65536, false);
    for (std::uint32_t r = 0; r < block->record_count; ++r) {
        const long number = UserNumberOf(block->Record(r) + 1);
        if (number >= 0 && number < 65536)
            used[std::size_t(number)] = true;
    }
    for (std::uint32_t n = 0; n < block->record_count && n < 65536; ++n) {
        if (!used[n])
            return long(n);
    }
    return long(block->record_count);
}

std::optional<QByteArray> ReadSystemFile(std::string_view name)
{
    QFile file(SystemPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::string KeepOriginalBeside(std::string_view name, std::string_view suffix)
{
    const auto original = ReadSystemFile(name);
    if (!original)
        return {};
    for (int n = 1; n < 1000; ++n) {
        std::string copy = std::string(name) + "." + std::string(suffix);
        if (n > 1)
            copy += std::to_string(n);
        const QString path = SystemPath(copy);
        if (QFileInfo::exists(path))
            continue;
        return WriteFileAtomically(path, *original).Ok() ? copy : std::string();
    }
    return {};
}

bool LoadUser(Owner *owner, DiarySet &set, std::uint32_t record, const PasswordCheck &passwordCheck, bool *converted)
{
    if (converted)
        *converted = false;
    std::vector<std::uint8_t> data;
    if (ReadKnownRecord(owner, UserTableName(), record, data) == DBFRead::Error || data.size() < 5) {
        MsgErr(owner, kReadFailed);
        return false;
    }
    const long number = UserNumberOf(data.data());
    const std::string name = DiaryFileName(number);

    const int conversion = ConvertOldDiary(owner, name);
    if (conversion == 0)
        return false;

    ContentHash read;
    std::optional<DiaryFileContent> loaded =
        ReadDiaryFile(SystemPath(name), [&read](const std::uint8_t *bytes, std::size_t size) { read.Add(bytes, size); });
    if (!loaded) {
        MsgErr(owner, kReadFailed);
        return false;
    }
    DiaryFileContent &content = *loaded;
    // A sound diary was read whole: what it holds is known, and saving it back unchanged is
    // not needed. After a repair or a conversion the next save writes.
    const std::optional<FileIdentity> identity = IdentityOf(SystemPath(name));
    std::optional<DiaryStamp> onDisk;
    if (content.status == DiaryFileContent::Status::Sound && conversion != 1 && identity)
        onDisk = DiaryStamp{read.Value(), *identity};
    if (content.status == DiaryFileContent::Status::Unreadable || content.status == DiaryFileContent::Status::OldFormat) {
        MsgErr(owner, std::string(kReadFailed) + "\n" + Cp932ToUtf8(name) + "はユーザーデータではないか、壊れています。");
        return false;
    }
    if (FieldBytes(content.header.password).size() >= 4 && passwordCheck && !passwordCheck(content.header))
        return false;
    // The diary is saved under the number of its header: one naming another user would be
    // written over that user's diary.
    if (content.header.user_number != number) {
        content.status = DiaryFileContent::Status::Damaged;
        content.header.user_number = std::int32_t(number);
    }
    if (content.status == DiaryFileContent::Status::Damaged) {
        const QString question =
            QStringLiteral("ユーザーデータ「%1」が壊れています。\n読み込める記録（%2日分）だけで開きますか？\n\n"
                           "元のファイルは別の名前で残します。")
                .arg(QString::fromStdString(Cp932ToUtf8(name)))
                .arg(content.days.size());
        if (!AskOwner(owner, question.toStdString(), "ユーザーを開く", MsgIcon::Warning, 1))
            return false;
        const std::string kept = KeepOriginalBeside(name, "damaged");
        if (kept.empty()) {
            MsgErr(owner, "壊れたユーザーデータの控えを作れないため、開くのをやめました。");
            return false;
        }
        ShowOwnerMessage(owner, "元のファイルを「" + Cp932ToUtf8(kept) + "」として残しました。", "ユーザーを開く",
                         MsgIcon::Information);
    }

    set.Header() = content.header;
    ++set.Header().open_count;
    set.EditingHeader() = set.Header();
    set.Days() = std::move(content.days);
    set.EditedDay() = DayRecord();
    set.SetOpen(true);
    set.SetOnDisk(onDisk);

    if (conversion == 1) {
        if (converted)
            *converted = true;
        ShowOwnerMessage(owner,
                         "ウェルログ202をはじめる前に体重などの目標を再設定してダイエットを再スタートしてください。\n"
                         "新機能のダイエットプラン機能で目標体重を決めることができます。",
                         "コンバート", MsgIcon::Information);
    }
    return true;
}

bool SaveUser(Owner *owner, DiarySet &set)
{
    if (!set.IsOpen())
        return false;
    set.Header().day_count = std::uint32_t(set.Days().size());
    const std::string name = DiaryFileName(set.Header().user_number);
    // Nothing to do when the file is the one last read or written and would get the same
    // bytes; a file replaced or touched since is written again.
    const std::uint64_t content = DiaryContentHash(set.Header(), set.Days());
    const std::optional<FileIdentity> before = IdentityOf(SystemPath(name));
    if (set.OnDisk() && before && *set.OnDisk() == DiaryStamp{content, *before})
        return true;
    const WriteResult written = WriteDiaryFile(name, set.Header(), set.Days());
    if (!written) {
        set.SetOnDisk(std::nullopt);
        MsgErr(owner, WithWriteReason(kWriteFailed, written));
        return false;
    }
    const std::optional<FileIdentity> after = IdentityOf(SystemPath(name));
    set.SetOnDisk(after ? std::optional<DiaryStamp>(DiaryStamp{content, *after}) : std::nullopt);
    return true;
}

AddUserRowResult AddUserRow(long number, std::string_view name)
{
    const int found = FindUserRecord(nullptr, name);
    if (found != -1)
        return found == -2 ? AddUserRowResult::Failed : AddUserRowResult::NameTaken;
    const std::vector<std::uint8_t> record = UserRecord(number, name);
    const DBFWrite written = WriteDBFRecord(nullptr, UserTableName(), record, Utf8ToCp932("氏名"));
    return written == DBFWrite::Added ? AddUserRowResult::Added : AddUserRowResult::Failed;
}

std::string UserTableWriteFailure()
{
    return WithWriteReason(kTableWriteFailed, LastWriteFailure());
}

bool RegisterUser(Owner *owner, DiarySet &set, RegisterKind kind)
{
    DiaryHeader &editing = set.EditingHeader();
    const std::string table = UserTableName();
    const QString name = NameText(editing);
    const std::string alreadyRegistered =
        QStringLiteral("「%1」さんはすでに登録されています。新規登録できません。\n名前を変更してください。").arg(name).toStdString();
    // A write whose new content took its place but could not be confirmed on disk: the
    // registration goes on and the user is told afterwards.
    std::string unconfirmed;
    NoteWriteFailure(WriteResult());

    if (kind == RegisterKind::NewUser) {
        const std::string caption = "新規登録の確認";
        // A system folder without a user table gets an empty one from its first user; a
        // table that is there but cannot be read is never replaced.
        if (!QFileInfo::exists(SystemPath(table))) {
            const WriteResult created = WriteFileAtomically(SystemPath(table), EmptyTableImage(table));
            if (!created) {
                ShowOwnerMessage(owner, WithWriteReason(kTableWriteFailed, created), "新規作成", MsgIcon::Error);
                return false;
            }
        }
        const int found = FindUserRecord(owner, UserName(editing));
        if (found == -2) {
            MsgErr(owner, kUserTableReadFailed);
            return false;
        }
        if (found >= 0) {
            ShowOwnerMessage(owner, alreadyRegistered, caption, MsgIcon::Information);
            return false;
        }
        editing.user_number = std::int32_t(ChooseUserNumber());
        const std::string fileName = DiaryFileName(editing.user_number);
        if (!AskOwner(owner, QStringLiteral("「%1」さんを新規登録します。\n\nよろしいですか？").arg(name).toStdString(),
                      caption))
            return false;
        // The diary comes first and the row last: a start after an interruption finds a
        // diary without a row, which it lists again, never a row without a diary.
        // A diary file left under the new number (by a user removed from the table by hand)
        // is kept beside, never overwritten.
        const char *const createFailed = "新規ファイルの作成に失敗しました。";
        if (QFileInfo::exists(SystemPath(fileName)) && KeepOriginalBeside(fileName, "old").empty()) {
            ShowOwnerMessage(owner, createFailed, "新規作成", MsgIcon::Error);
            return false;
        }
        editing.day_count = 0;
        const WriteResult diary = WriteDiaryFile(fileName, editing, {});
        if (!diary && !diary.replaced) {
            ShowOwnerMessage(owner, WithWriteReason(createFailed, diary), "新規作成", MsgIcon::Error);
            return false;
        }
        if (!diary)
            unconfirmed = WithWriteReason(createFailed, diary);
        NoteWriteFailure(WriteResult());
        const AddUserRowResult added = AddUserRow(editing.user_number, UserName(editing));
        if (added == AddUserRowResult::Failed && LastWriteFailure().replaced) {
            unconfirmed = UserTableWriteFailure();
        } else if (added != AddUserRowResult::Added) {
            // The diary just made holds nothing but this header: without its row it goes.
            DeleteSystemFile(fileName);
            if (added == AddUserRowResult::NameTaken)
                ShowOwnerMessage(owner, alreadyRegistered, caption, MsgIcon::Information);
            else
                ShowOwnerMessage(owner, UserTableWriteFailure(), "新規作成", MsgIcon::Error);
            return false;
        }
        set.SetOpen(true);
        set.Days().clear();
        set.EditedDay() = DayRecord();
        set.Header() = editing;
        if (!unconfirmed.empty())
            ShowOwnerMessage(owner, unconfirmed, "新規作成", MsgIcon::Warning);
        return true;
    }

    static const char *const kQuestions[][2] = {
        {"「%1」さんを修正登録します。\n\nよろしいですか？", "ユーザー情報の修正登録"},
        {"「%1」さんの目標を修正登録します。\n\nよろしいですか？", "目標の修正登録"},
        {"「%1」さんの入力項目を修正登録します。\n\nよろしいですか？", "入力項目の修正登録"},
        {"「%1」さんのダイエットを再スタートします。\n\nよろしいですか？", "ダイエット再スタート"},
    };
    const int k = int(kind);
    if (k < 1 || k > 4)
        return false;
    const char *const caption = kQuestions[k - 1][1];
    const int found = FindUserRecord(owner, UserName(set.Header()));
    if (found == -2) {
        MsgErr(owner, kUserTableReadFailed);
        return false;
    }
    if (!AskOwner(owner, QString::fromUtf8(kQuestions[k - 1][0]).arg(name).toStdString(), caption))
        return false;

    // The name may change, and with it the row's place in the table: the row is replaced
    // in one rewrite, so the user is never missing from the table.
    const std::vector<std::uint8_t> record = UserRecord(editing.user_number, UserName(editing));
    std::vector<std::uint8_t> previous;
    if (found >= 0) {
        ReadDBFRecord(nullptr, table, std::uint32_t(found), previous);
        const DBFReplace replaced = ReplaceDBFRecord(nullptr, table, std::uint32_t(found), record, Utf8ToCp932("氏名"));
        if (replaced == DBFReplace::KeyTaken) {
            ShowOwnerMessage(owner, alreadyRegistered, caption, MsgIcon::Information);
            return false;
        }
        if (replaced != DBFReplace::Replaced && !LastWriteFailure().replaced) {
            ShowOwnerMessage(owner, UserTableWriteFailure(), caption, MsgIcon::Error);
            return false;
        }
    } else {
        // The user's row was missing: the amendment puts it back.
        const AddUserRowResult added = AddUserRow(editing.user_number, UserName(editing));
        const bool taken = added == AddUserRowResult::NameTaken;
        if (taken || (added == AddUserRowResult::Failed && !LastWriteFailure().replaced)) {
            ShowOwnerMessage(owner, taken ? alreadyRegistered : UserTableWriteFailure(), caption,
                             taken ? MsgIcon::Information : MsgIcon::Error);
            return false;
        }
    }
    if (LastWriteFailure().replaced)
        unconfirmed = UserTableWriteFailure();

    editing.day_count = std::uint32_t(set.Days().size());
    const WriteResult diary = WriteDiaryFile(DiaryFileName(editing.user_number), editing, set.Days());
    if (!diary && !diary.replaced) {
        // The diary keeps its old header, so the row goes back to the old name.
        const int renamed = FindUserRecord(nullptr, UserName(editing));
        if (!previous.empty() && renamed >= 0 && previous != record)
            ReplaceDBFRecord(nullptr, table, std::uint32_t(renamed), previous, Utf8ToCp932("氏名"));
        ShowOwnerMessage(owner, WithWriteReason(kWriteFailed, diary), "新規作成", MsgIcon::Error);
        return false;
    }
    if (!diary)
        unconfirmed = WithWriteReason(kWriteFailed, diary);
    set.SetOpen(true);
    set.Header() = editing;
    if (!unconfirmed.empty())
        ShowOwnerMessage(owner, unconfirmed, caption, MsgIcon::Warning);
    return true;
}

DeleteUserResult DeleteUser(Owner *owner, std::uint32_t record, long number, std::string_view name)
{
    // The row goes first: interrupted after it, the start finds a diary without a row and
    // lists the user again, so no row is ever left pointing at nothing.
    NoteWriteFailure(WriteResult());
    const DBFDeleteNo removed = DeleteDBFNoRecord(owner, UserTableName(), record);
    if (removed == DBFDeleteNo::NotFound)
        return DeleteUserResult::Gone;
    const char *const caption = "ユーザー情報の削除";
    if (removed != DBFDeleteNo::Deleted) {
        ShowOwnerMessage(owner, UserTableWriteFailure(), caption, LastWriteFailure().replaced ? MsgIcon::Warning : MsgIcon::Error);
        if (!LastWriteFailure().replaced)
            return DeleteUserResult::Kept;
    }
    // A missing file is normal (no seasonal events yet, or already gone by hand).
    for (const std::string &file : {DiaryFileName(number), SeasonalMarksFileName(int(number)), FavouritesFileName(number)}) {
        if (!DeleteSystemFile(file)) {
            ShowOwnerMessage(owner,
                             QStringLiteral("%1さんのファイル「%2」を削除できませんでした。")
                                 .arg(QString::fromStdString(Cp932ToUtf8(name)), QString::fromStdString(Cp932ToUtf8(file)))
                                 .toStdString(),
                             caption, MsgIcon::Error);
        }
    }
    return DeleteUserResult::Deleted;
}

int StoreDay(Owner *owner, DiarySet &set, const DayRecord &day)
{
    const int position = InsertDay(set.Days(), day);
    set.Header().day_count = std::uint32_t(set.Days().size());
    // Saved at once, so that a registered day survives a crash of the program.
    SaveUser(owner, set);
    return position;
}

bool DeleteDay(Owner *owner, DiarySet &set, int position)
{
    if (!RemoveDay(set.Days(), position))
        return false;
    set.Header().day_count = std::uint32_t(set.Days().size());
    SaveUser(owner, set);
    return true;
}
