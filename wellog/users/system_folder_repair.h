#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/owner.h"

// What an interrupted run of the program can leave in the system folder: temporary files
// of its writes, a migration half-way, a user row whose diary is missing and a diary that
// no row names. wellogctl reports them; the program repairs them at start, while it holds
// the folder's lock.

struct FolderFinding
{
    enum class Kind { LeftoverTemporary, InterruptedMigration, RowWithoutDiary, DiaryWithoutRow };
    Kind kind = Kind::LeftoverTemporary;
    QString file;       // the file or folder in the system folder, as named on disk
    long number = -1;   // the user number of a row or a diary
    std::string name;   // the user's name (CP932) where it is known
};

// True for the names the program's writes give their temporary files: "12.DAT.q3ZkT0.tmp"
// of the checked write path, and those of its earlier versions: "料理食品.TMP" and
// "12.DAT.tmp" of the table rewrites and conversions, "12.DAT.a1B2c3" of a save (the
// file's name and six random letters or digits).
bool IsLeftoverTemporaryName(const QString &name);

// Everything of the kinds above, found without changing anything. Rows and diaries are
// compared only when the user table can be read.
std::vector<FolderFinding> InspectSystemFolder();

// Repairs what InspectSystemFolder finds and tells what was done in one message (none when
// there was nothing to do). An unfinished migration is finished or undone; temporary files
// are removed, except one that is the only whole copy of a missing diary, which takes the
// diary's place; a row whose diary is missing leaves the user table; a diary without a row
// gets its row back from its header, or, when that cannot be, is kept under another name
// ("12.DAT.unlisted"). No diary is ever deleted. earlier: lines of what the start repaired
// before, told in the same message; earlierFailed: that could not be done whole, so only
// the message is shown and nothing else is repaired.
void RepairSystemFolder(Owner *owner, const QStringList &earlier = {}, bool earlierFailed = false);
