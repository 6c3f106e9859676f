/*
 * Merges a release's table into the installed one while keeping what the user added. A rule table
 * names, for each mergeable file, the field that identifies an entry and the field that orders it.
 * The merge writes the release to a work copy, adds the installed records whose key the release
 * lacks, raises the counters, and then replaces the installed table with the finished bytes. It
 * relies on the system folder being the installation folder, since work copy and target are both
 * found through it. The category lists are rebuilt separately, after the food table has been
 * merged.
 */
#include "setup/catalogue_merge.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_lists.h"

namespace {

// How one table is merged: the field that identifies an entry and the field the table is
// kept in order of (the engine inserts by it).
struct MergeRule
{
    // The names are UTF-8 as in the source; the field names are converted to CP932 before they
    // reach the engine.
    const char *file;
    const char *identity;
    const char *order;
};

const MergeRule kRules[] = {
    {"料理食品.DBF", "NO", "料理食品名"},
    {"運動種目.DBF", "NO", "運動種目"},
    {"SYSTEM.DBF", "CODE", "CODE"},
};

// The result points into kRules and stays valid; null means the file is not one to merge.
const MergeRule *RuleOf(const QString &fileName)
{
    for (const MergeRule &rule : kRules) {
        if (fileName.compare(QString::fromUtf8(rule.file), Qt::CaseInsensitive) == 0)
            return &rule;
    }
    return nullptr;
}

// The result is false in every case, so a caller can report and leave in one return statement. An
// empty why leaves out the line with the reason.
bool Fail(Owner *owner, const QString &fileName, const std::string &why)
{
    std::string text = "「" + fileName.toStdString() + "」をバージョンアップできませんでした。";
    if (!why.empty())
        text += "\n" + why;
    text += "\nインストールを中止します。";
    ShowOwnerMessage(owner, text, "インストール", MsgIcon::Error);
    return false;
}

// On false, bytes may be untouched or hold only part of the file, depending on whether opening or
// reading failed.
bool ReadWhole(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The descriptors (name, type, length) of a table image; empty when it is not a table.
std::vector<std::string> Layout(const QByteArray &image)
{
    std::vector<std::string> fields;
    if (image.size() < qsizetype(DBFHeader::kSize))
        return fields;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(image.constData());
    const DBFHeader header = DBFHeader::Decode(bytes);
    // The strict comparison leaves out the byte that closes the descriptors: with 32-byte parts,
    // one field gives a header length of 65, so 32 + 32 < 65 passes and 64 + 32 stops. The second
    // test keeps a cut image from being read past its end.
    for (std::size_t at = DBFHeader::kSize; at + DBFFieldDescriptor::kSize < header.header_length
                                            && at + DBFFieldDescriptor::kSize <= std::size_t(image.size());
         at += DBFFieldDescriptor::kSize) {
        const DBFFieldDescriptor field = DBFFieldDescriptor::Decode(bytes + at);
        // A field NO of type C and length 5 becomes "NOC5", so a change of name, type, length or
        // field order makes two layouts differ.
        fields.push_back(std::string(field.Name()) + char(field.type) + std::to_string(field.length));
    }
    return fields;
}

bool FieldOf(const std::string &table, const char *name, DBFFieldRef &ref)
{
    std::vector<DBFFieldRef> refs;
    const int count = GetDBFField(table);
    // Exactly one match is required; a table without fields or without this one gives false and
    // leaves ref alone.
    if (count <= 0 || !GetDBFFieldInfo2(nullptr, table, 0, Utf8ToCp932(name), count, refs) || refs.size() != 1)
        return false;
    ref = refs.front();
    return true;
}

// Takes the full width with its padding, so keys compare equal only when padded alike. The offset
// counts from the byte after the deletion mark.
std::string FieldText(const std::uint8_t *data, const DBFFieldRef &ref)
{
    return std::string(reinterpret_cast<const char *>(data) + ref.offset, ref.length);
}

long CounterOf(const std::uint8_t *data, const DBFFieldRef &ref)
{
    std::string text = FieldText(data, ref);
    // Cuts at the first NUL. strtol then skips leading spaces and stops at the padding; a field
    // without digits counts as 0.
    text.resize(std::strlen(text.c_str()));
    return std::strtol(text.c_str(), nullptr, 10);
}

// The counters of the release's record raised to the installed ones where those are larger.
std::vector<std::uint8_t> LargerCounters(const std::string &table, const std::uint8_t *release, const std::uint8_t *installed,
                                         std::size_t size)
{
    // Starts from the release's record, so each field other than the two counters keeps the
    // release's value.
    std::vector<std::uint8_t> merged(release, release + size);
    for (const char *name : {"FOOD", "SPORTS"}) {
        DBFFieldRef ref;
        if (!FieldOf(table, name, ref))
            continue;
        const long larger = std::max(CounterOf(release, ref), CounterOf(installed, ref));
        char text[16];
        // Left-aligned and padded with spaces, which wipes the old digits: 123 in a field of 5
        // becomes "123  ". The copy below is bounded by the field's length, so it never reaches
        // the next field.
        std::snprintf(text, sizeof text, "%-*ld", int(ref.length), larger);
        std::copy_n(text, std::min<std::size_t>(ref.length, std::strlen(text)), merged.begin() + ref.offset);
    }
    return merged;
}

}  // namespace

bool IsMergedTable(const QString &fileName)
{
    return RuleOf(fileName) != nullptr;
}

bool IsCategoryListName(const QString &fileName)
{
    // Needs at least one digit: "分類1.DAT" matches, "分類.DAT" does not.
    static const QRegularExpression list(QStringLiteral("^分類\\d+\\.DAT$"), QRegularExpression::CaseInsensitiveOption);
    return list.match(fileName).hasMatch();
}

bool MergeReleaseTable(Owner *owner, const QString &releaseFile, const QString &fileName)
{
    const MergeRule *rule = RuleOf(fileName);
    QByteArray release;
    if (!rule || !ReadWhole(releaseFile, release))
        return Fail(owner, fileName, "セットアップ元のファイルを読めません。");
    const std::string table = ToCp932(fileName);
    const QString target = SystemPath(table);

    // Nothing is installed to merge with, so the release's bytes are taken as they are.
    if (!QFileInfo::exists(target)) {
        const WriteResult written = WriteFileAtomically(target, release);
        return written ? true : Fail(owner, fileName, written.Reason());
    }
    QByteArray installedImage;
    // Read in two forms: the raw bytes for the layout check and the ".old" file, the block for its
    // records.
    const auto installed = ReadWhole(target, installedImage) ? AllocDbfRecordMem(table) : std::nullopt;
    if (!installed) {
        // Nothing of a table that cannot be read can be carried over; its bytes stay beside it.
        if (!installedImage.isEmpty()) {
            const WriteResult kept = WriteFileAtomically(target + QStringLiteral(".old"), installedImage);
            if (!kept)
                return Fail(owner, fileName, kept.Reason());
        }
        const WriteResult written = WriteFileAtomically(target, release);
        return written ? true : Fail(owner, fileName, written.Reason());
    }
    // Records are carried over as raw bytes, which only fits when the fields match. Two images
    // that are not tables would both give an empty list and compare equal, hence the second test.
    if (Layout(release) != Layout(installedImage) || Layout(release).empty())
        return Fail(owner, fileName, "表の形式が異なります。");

    // The release's table becomes a work copy in the folder, and the user's entries go in
    // through the engine; the installed table is replaced only once the copy is whole.
    const std::string work = table + ".merge.tmp";
    const QString workPath = SystemPath(work);
    // Removes the work copy on each way out from here, success included, because the target is
    // written from its bytes and the copy is not renamed.
    struct RemoveWork
    {
        QString path;
        ~RemoveWork() { QFile::remove(path); }
    } removeWork{workPath};
    if (const WriteResult written = WriteFileAtomically(workPath, release); !written)
        return Fail(owner, fileName, written.Reason());
    // Loaded before the first insertion, so it keeps showing the release's own records while the
    // work file grows.
    const auto shipped = AllocDbfRecordMem(work);
    DBFFieldRef identity;
    if (!shipped || !FieldOf(work, rule->identity, identity))
        return Fail(owner, fileName, "セットアップ元の表を読めません。");

    std::set<std::string> shippedKeys;
    for (std::uint32_t r = 0; r < shipped->record_count; ++r) {
        // A code the release ships only as deleted does not count as shipped, so a user's entry
        // under it is kept.
        if (shipped->Record(r)[0] != '*')
            shippedKeys.insert(FieldText(shipped->Record(r) + 1, identity));
    }
    const std::size_t size = std::size_t(installed->record_length) - 1;
    const std::string order = Utf8ToCp932(rule->order);
    const bool counters = std::string_view(rule->file) == "SYSTEM.DBF";
    for (std::uint32_t r = 0; r < installed->record_count; ++r) {
        const std::uint8_t *record = installed->Record(r);
        if (record[0] == '*')
            continue;
        const std::uint8_t *data = record + 1;
        const std::string key = FieldText(data, identity);
        std::vector<std::uint8_t> wanted;
        if (!shippedKeys.count(key)) {
            wanted.assign(data, data + size);
        } else if (counters) {
            // A shared code matters only for the counters: with 1200 in the release and 1350
            // installed, 1350 is written. In the other tables wanted stays empty and the release's
            // entry stands.
            for (std::uint32_t s = 0; s < shipped->record_count; ++s) {
                if (shipped->Record(s)[0] != '*' && FieldText(shipped->Record(s) + 1, identity) == key)
                    wanted = LargerCounters(work, shipped->Record(s) + 1, data, size);
            }
        }
        if (wanted.empty())
            continue;
        const DBFWrite written = WriteDBFRecord(nullptr, work, std::span<const std::uint8_t>(wanted), order);
        // Any other outcome ends the merge while the installed table is still untouched.
        if (written != DBFWrite::Added && written != DBFWrite::Overwritten)
            return Fail(owner, fileName, LastWriteFailure().Reason());
    }

    // The engine worked on the file, so the result is read back from there.
    QByteArray merged;
    if (!ReadWhole(workPath, merged))
        return Fail(owner, fileName, {});
    const WriteResult written = WriteFileAtomically(target, merged);
    return written ? true : Fail(owner, fileName, written.Reason());
}

bool RebuildListsAfterMerge(Owner *owner)
{
    // Filled by the rebuild when it fails, to add the reason to the message.
    WriteResult failure;
    if (RebuildCategoryLists(&failure))
        return true;
    ShowOwnerMessage(owner,
                     WithWriteReason("料理の分類一覧を作り直せませんでした。インストールを中止します。", failure),
                     "インストール", MsgIcon::Error);
    return false;
}
