#include "wellog/users/diary_conversion.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/user_diary.h"

namespace {

std::string g_freeFolder;

template <typename T>
T Read(const std::uint8_t *p)
{
    return qFromLittleEndian<T>(p);
}

double ReadDouble(const std::uint8_t *p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <std::size_t N>
void CopyText(std::array<char, N> &field, const std::uint8_t *p, std::size_t width)
{
    SetFieldBytes(field, std::string_view(reinterpret_cast<const char *>(p), strnlen(reinterpret_cast<const char *>(p), width)));
}

QString Caption()
{
    return QStringLiteral("コンバート");
}

bool MatchesPattern(const QString &name, bool userTable)
{
    if (userTable)
        return name.compare(QStringLiteral("ﾕｰｻﾞ.dbf"), Qt::CaseInsensitive) == 0;
    return name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive);
}

} // namespace

DiaryHeader ConvertOldHeader(const std::uint8_t *old, const std::uint8_t itemSwitches[7], const double *firstDayWeight)
{
    DiaryHeader h;
    h.format_mark = 'B';
    h.user_number = Read<qint32>(old + 1);
    CopyText(h.user_name, old + 5, 31);
    h.age = Read<qint32>(old + 36);
    h.sex = old[40];
    h.height_cm = ReadDouble(old + 41);
    h.activity_level = old[49];
    h.target_weight = ReadDouble(old + 50);
    h.target_body_fat = ReadDouble(old + 58);
    h.target_intake_kcal = Read<qint32>(old + 66);
    h.target_exercise_kcal = Read<qint32>(old + 70);
    h.target_sleep_min = Read<qint32>(old + 74);
    h.target_steps = Read<qint32>(old + 78);
    CopyText(h.message, old + 82, 81);
    h.day_count = Read<quint32>(old + 163);
    h.item_body_fat = itemSwitches[0];
    h.item_temperature = itemSwitches[1];
    h.item_condition = itemSwitches[2];
    h.item_sleep = itemSwitches[3];
    h.item_steps = itemSwitches[4];
    h.item_meals = itemSwitches[5];
    h.item_exercise = itemSwitches[6];
    const QDate today = Today();
    h.start_year = today.year();
    h.start_month = today.month();
    h.start_day = today.day();
    Ymd end{today.year(), today.month(), today.day()};
    GetPeriodEnd(end, 90);
    h.end_year = end.year;
    h.end_month = end.month;
    h.end_day = end.day;
    h.period_days = 90;
    h.plan_loss_choice = 2;
    h.plan_period_choice = 0;
    h.diet_end_shown = 1;
    h.start_weight = firstDayWeight ? *firstDayWeight : h.target_weight + 5.0;
    return h;
}

int ConvertOldDiary(Owner *owner, std::string_view diaryName)
{
    {
        // Only the format mark decides; a current diary is not read whole twice.
        QFile file(SystemPath(diaryName));
        char mark = 0;
        if (!file.open(QIODevice::ReadOnly) || file.read(&mark, 1) != 1) {
            MsgErr(owner, "ユーザーデータの読み込みに失敗しました。");
            return 0;
        }
        if (mark != 'A')
            return 2;
    }
    const auto bytes = ReadSystemFile(diaryName);
    if (!bytes || bytes->isEmpty()) {
        MsgErr(owner, "ユーザーデータの読み込みに失敗しました。");
        return 0;
    }
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes->constData());
    const std::size_t size = std::size_t(bytes->size());
    // An older file whose header or days are cut short is not converted: its bytes stay
    // as they are rather than become a diary that silently lacks days.
    const std::size_t days = size >= kOldDiaryHeaderSize ? Read<quint32>(data + 163) : 0;
    if (size < kOldDiaryHeaderSize || (size - kOldDiaryHeaderSize) / DayRecord::kSize < days) {
        MsgErr(owner, "ユーザーデータの読み込みに失敗しました。\n古い形式のユーザーデータが壊れているため、コンバートできません。");
        return 0;
    }

    std::uint8_t switches[7] = {1, 1, 1, 1, 1, 1, 1};
    const std::string itemName = "ITEM" + std::to_string(Read<qint32>(data + 1)) + ".DAT";
    if (const auto items = ReadSystemFile(itemName); items && items->size() >= 7)
        std::memcpy(switches, items->constData(), 7);

    const std::uint8_t *firstDay = data + kOldDiaryHeaderSize;
    double firstWeight = 0.0;
    if (days > 0)
        firstWeight = DayRecord::Decode(firstDay).weight;
    const DiaryHeader header = ConvertOldHeader(data, switches, days > 0 ? &firstWeight : nullptr);

    QByteArray converted(qsizetype(DiaryHeader::kSize + days * DayRecord::kSize), Qt::Uninitialized);
    header.Encode(reinterpret_cast<std::uint8_t *>(converted.data()));
    std::memcpy(converted.data() + DiaryHeader::kSize, firstDay, days * DayRecord::kSize);

    // The converted diary takes the old file's place in one rename through the checked write
    // path, so the diary is never missing or cut short, whatever happens in between.
    const WriteResult written = WriteFileAtomically(SystemPath(diaryName), converted);
    if (!written) {
        MsgErr(owner, WithWriteReason("コンバート先ユーザーデータの作成に失敗しました。", written));
        return 0;
    }

    if (days == 0) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "記録が無いので初期体重を目標体重のプラス5kgの%.1fkgに設定しました。\n"
                      "変更するにはメニューの「決める」→「目標を決める」を選択してください。",
                      header.start_weight);
        ShowOwnerMessage(owner, text, Caption().toStdString(), MsgIcon::Information);
    }
    const QString done = QStringLiteral("%1さんのデータをコンバートしました").arg(FieldText(header.user_name));
    ShowOwnerMessage(owner, done.toStdString(), Caption().toStdString(), MsgIcon::Information);
    return 1;
}

int FindFreeEditionFolder()
{
    std::string value;
    if (GetSettingsValue(SettingsScope::FreeEdition, "SystemDir", value) != 1)
        return 0;
    g_freeFolder = value;
    return 1;
}

std::string FreeEditionFolder()
{
    return g_freeFolder;
}

namespace {

// A migration copies the free edition's files into the staging folder and, once every
// copy is made and read back equal, marks it "copied". Only then the current user data
// moves aside into the old-data folder (marked "moved" when all of it is there), the
// staged files move in, and the old data is removed. Each step is a rename inside the
// system folder, and the marks tell a later start which way an interruption is finished.
const QString kStagingFolder = QStringLiteral("wellogfree.new");
const QString kOldDataFolder = QStringLiteral("wellogfree.old");
const QString kCopiedMark = QStringLiteral("copied");
const QString kMovedMark = QStringLiteral("moved");
const QString kAdviceFile = QStringLiteral("DIETADVICE.DAT");

// Flushes a folder's entries (renames, new files) to disk.
void SyncFolder(const QString &path)
{
#if defined(Q_OS_UNIX)
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#else
    Q_UNUSED(path);
#endif
}

// The user data a migration replaces: the user table and every "*.dat" file but the advice.
bool IsMigratedFile(const QString &name)
{
    return (MatchesPattern(name, true) || MatchesPattern(name, false)) && name != kAdviceFile;
}

// Moves the files of from (but the mark) into to; false when one cannot be moved.
bool MoveFiles(const QDir &from, const QDir &to, const std::function<bool(const QString &)> &which)
{
    bool moved = true;
    for (const QString &name : from.entryList(QDir::Files | QDir::Hidden)) {
        if (which(name) && !QFile::rename(from.filePath(name), to.filePath(name)))
            moved = false;
    }
    SyncFolder(from.path());
    SyncFolder(to.path());
    return moved;
}

// Removes a folder the migration made, its mark last.
bool RemoveFolder(const QDir &folder, const QString &mark)
{
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name != mark)
            QFile::remove(folder.filePath(name));
    }
    QFile::remove(folder.filePath(mark));
    return !folder.exists() || QDir(folder).removeRecursively();
}

// The swap after the staging was marked "copied"; each step can be repeated after an
// interruption.
bool SwapInStagedFiles()
{
    const QDir system(SystemDir());
    const QDir staging(system.filePath(kStagingFolder));
    const QDir old(system.filePath(kOldDataFolder));
    if (!QFileInfo::exists(old.filePath(kMovedMark))) {
        if (!system.mkpath(kOldDataFolder) || !MoveFiles(system, old, IsMigratedFile) ||
            !WriteFileAtomically(old.filePath(kMovedMark), QByteArray()))
            return false;
    }
    if (!MoveFiles(staging, system, [](const QString &name) { return name != kCopiedMark; }))
        return false;
    return RemoveFolder(staging, kCopiedMark) && RemoveFolder(old, kMovedMark);
}

// Copies the free edition's user data into a new staging folder and reads every copy
// back; marks it "copied" when all are equal. Why it failed (UTF-8), empty when all went well.
std::string StageFreeEditionFiles(const QDir &source)
{
    const QDir system(SystemDir());
    QDir(system.filePath(kStagingFolder)).removeRecursively();
    const QDir staging(system.filePath(kStagingFolder));
    if (!system.mkpath(kStagingFolder))
        return QStringLiteral("「%1」ﾌｫﾙﾀﾞを作れませんでした。").arg(kStagingFolder).toStdString();
    for (const QString &name : source.entryList(QDir::Files)) {
        if (!IsMigratedFile(name))
            continue;
        QFile from(source.filePath(name));
        const QByteArray bytes = from.open(QIODevice::ReadOnly) ? from.readAll() : QByteArray();
        if (!from.isOpen() || from.error() != QFileDevice::NoError)
            return QStringLiteral("「%1」を読み込めませんでした。").arg(name).toStdString();
        if (const WriteResult written = WriteFileAtomically(staging.filePath(name), bytes); !written)
            return written.Reason();
        QFile copy(staging.filePath(name));
        if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != bytes)
            return QStringLiteral("「%1」のコピーが元のファイルと一致しませんでした。").arg(name).toStdString();
    }
    if (const WriteResult written = WriteFileAtomically(staging.filePath(kCopiedMark), QByteArray()); !written)
        return written.Reason();
    return {};
}

} // namespace

MigrationRepair FinishInterruptedMigration()
{
    const QDir system(SystemDir());
    const QDir staging(system.filePath(kStagingFolder));
    const QDir old(system.filePath(kOldDataFolder));
    if (!staging.exists() && !old.exists())
        return MigrationRepair::None;
    if (QFileInfo::exists(staging.filePath(kCopiedMark)))
        return SwapInStagedFiles() ? MigrationRepair::Completed : MigrationRepair::Failed;
    if (QFileInfo::exists(old.filePath(kMovedMark))) {
        // Interrupted while the staging folder and the old data were being removed.
        return RemoveFolder(staging, kCopiedMark) && RemoveFolder(old, kMovedMark) ? MigrationRepair::Completed
                                                                                     : MigrationRepair::Failed;
    }
    // The copies were not all made: the current data never moved and stays.
    bool undone = !staging.exists() || QDir(staging).removeRecursively();
    if (old.exists()) {
        // Files in the old-data folder without its mark go back where no file took their name.
        MoveFiles(old, system, [&](const QString &name) { return !QFileInfo::exists(system.filePath(name)); });
        undone = system.rmdir(kOldDataFolder) && undone;
    }
    return undone ? MigrationRepair::Undone : MigrationRepair::Failed;
}

QStringList InterruptedMigrationFolders()
{
    const QDir system(SystemDir());
    QStringList folders;
    for (const QString &folder : {kStagingFolder, kOldDataFolder}) {
        if (QFileInfo(system.filePath(folder)).isDir())
            folders << folder;
    }
    return folders;
}

int MigrateFromFreeEdition(Owner *owner)
{
    const std::string caption = "データ移行";
    if (!AskOwner(owner,
                  "無料版 ウェルログフリーのデータをウェルログ2007に移行します。\n"
                  "現在利用中のウェルログ2007のデータは全て消去され、\n"
                  "ウェルログフリーのデータに差し変わります。\n"
                  "この機能はウェルログフリーを利用中の方がウェルログ2007へ移行するときのみ使用します。\n\n"
                  "移行してよろしいですか？",
                  caption, MsgIcon::Warning, 1))
        return 0;
    if (!AskOwner(owner,
                  "ウェルログフリーからデータを移行して本当によろしいですか？\n\n"
                  "「はい」をクリックした場合、移行が実行されます。",
                  caption, MsgIcon::Warning, 1))
        return 0;

    QString freeFolder = QString::fromUtf8(g_freeFolder.data(), qsizetype(g_freeFolder.size()));
    freeFolder = ResolvePath(freeFolder);
    const QDir source(freeFolder);
    const QStringList sourceFiles = source.entryList(QDir::Files);
    // Nothing is erased unless the free edition's user table is really there to replace it.
    bool hasUserTable = false;
    for (const QString &name : sourceFiles)
        hasUserTable |= MatchesPattern(name, true);
    if (freeFolder.isEmpty() || !source.exists() || !hasUserTable) {
        ShowOwnerMessage(owner, "ウェルログフリーのデータが見つかりません。\nデータは移行されませんでした。", caption,
                         MsgIcon::Error);
        return 0;
    }

    const std::string failed = StageFreeEditionFiles(source);
    if (!failed.empty()) {
        QDir(QDir(SystemDir()).filePath(kStagingFolder)).removeRecursively();
        ShowOwnerMessage(owner,
                         "ウェルログフリーのデータをコピーできなかったため、データ移行を中止しました。\n"
                         "現在のデータはそのまま残っています。\n" +
                             failed,
                         caption, MsgIcon::Error);
        return 0;
    }
    if (!SwapInStagedFiles()) {
        ShowOwnerMessage(owner,
                         "データ移行を最後まで行えませんでした。\n"
                         "Wellogを終了してもう一度起動してください。起動したときに移行の続きを行います。",
                         caption, MsgIcon::Error);
        return -1;
    }
    ShowOwnerMessage(owner,
                     "ウェルログフリーからのデータ移行を完了しました\n"
                     "ツールバーの「開く」をクリックしてユーザーを選択して下さい。",
                     "確認", MsgIcon::Information);
    return 1;
}
