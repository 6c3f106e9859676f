#pragma once

#include <QString>
#include <QStringList>

#include "platform/atomic_file.h"

// While a restore puts its files in place, "Restore.Before" in the system folder keeps the
// files it replaces, and its journal lists those and the files it adds. A restore that
// stopped half-way (a crash, a power loss) is undone from them at the next start.

// The files a restore changes, by their names in the system folder as on disk.
struct RestoreChanges
{
    QStringList replaced;  // kept in "Restore.Before" under the same name
    QStringList added;     // did not exist before the restore
};

// Writes the journal of changes into the folder before (through the checked write path).
WriteResult WriteRestoreJournal(const QString &before, const RestoreChanges &changes);

// Puts every replaced file back over its file in system from its copy in before (checked
// and read back) and removes the added files. Returns the names that could not be put back
// or removed; empty when the system folder is as it was before the restore.
QStringList PutBackRestore(const QString &system, const QString &before, const RestoreChanges &changes);

// What a restore that stopped half-way left, mended: with a journal in "Restore.Before",
// the restore is undone and the folder removed; kept when anything could not be put back.
// A folder without a journal (the restore stopped before it replaced anything) is removed.
struct RestoreRepair
{
    enum class Kind {
        None,     // no "Restore.Before"
        Removed,  // one without a journal was removed; nothing to tell
        PutBack,  // the data before the restore is back
        Failed,   // not all of it could be put back (or the journal could not be read)
    } kind = Kind::None;
    QString text;  // for PutBack and Failed: what to tell the user
};
RestoreRepair RepairInterruptedRestore();

// True when "Restore.Before" is there (what RepairInterruptedRestore would mend), found
// without changing anything.
bool RestoreLeftHalfWay();
