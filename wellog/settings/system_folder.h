#pragma once

#include <functional>

#include <QString>

#include "platform/atomic_file.h"

// The rules for the system folder, the folder that holds the tables, the diaries, the sounds
// and the event programs, when the user moves it in the system settings.

// The outcome of checking a folder typed or chosen as the new system folder.
struct SystemFolderCheck
{
    enum class Result { Ok, Refused, Missing };
    Result result = Result::Missing;
    QString folder;   // Ok: the folder as it is stored, ending in a separator
    QString message;  // Refused and Missing: the message to show (UTF-8 text)
};

// Refuses the root of drive C in either letter case, the root of the file system and the
// home folder itself; a folder that is not an existing folder given by its absolute path
// counts as missing. An accepted folder gets a trailing separator when it lacks one.
SystemFolderCheck CheckSystemFolder(const QString &text);

// The field text for a folder chosen in the folder browser: a drive alone becomes the
// drive letter, ":" and a backslash; any other folder ends in a separator.
QString BrowsedSystemFolder(const QString &chosen);

// True when folder holds the food catalogue of the system data.
bool HoldsSystemData(const QString &folder);

// Copies every file below the folder from into the folder to, keeping the subfolders, each
// written through the checked write path and read back to compare. A file that cannot be
// copied stops the copy; the result then names it. progress is called between files and
// stops the copy when it returns false (the result is then Failed with an empty path).
// The folder to may lie inside from: it is not copied into itself.
struct FolderCopyResult
{
    bool ok = false;
    int files = 0;         // files copied
    WriteResult failure;   // the failure, with the file it concerns
    bool verifyFailed = false;  // the copy was written but did not read back the same
};
FolderCopyResult CopySystemFolder(const QString &from, const QString &to,
                                  const std::function<bool(int done, int total)> &progress = {});

// Whether the machine-wide settings may be written by this process: a test value is
// written and removed again.
bool MachineSettingsWritable();
