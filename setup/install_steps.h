#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "platform/owner.h"

// The installation of the diary's system folder: the permission probe, the choice of the
// folder, the copying of the release's data set (the source folder), the shortcuts and the
// settings. The dialogs of wellog-setup and the first start of the diary program run these
// steps; wellog-setup --yes runs them without a window.

enum class InstallKind { New, Upgrade };

struct InstallPlan
{
    QString source;  // the release's data set: plain files, "user", "event", "sound"
    QString folder;  // the installation folder, with its trailing '/'
    InstallKind kind = InstallKind::New;
};

// The programs of an installation: where the desktop entries point.
struct InstalledPrograms
{
    QString program;  // the diary program
    QString setup;    // the setup program, named by the uninstall entry
};

// The release's data set next to the programs: <prefix>/share/wellog/setup of an installed
// package, or the staging folder of a build (bin/../staging). Empty when neither exists.
QString DefaultSourceFolder(const QString &programFolder);
// The programs beside the setup program.
InstalledPrograms ProgramsBeside(const QString &programFolder);

// The default installation folder, $XDG_DATA_HOME/wellog/ (~/.local/share/wellog/).
QString DefaultInstallFolder();

// Step 1: "SecurityCheck" = "1" in the machine-wide settings. When that cannot be stored,
// the message naming the account and false.
bool ProbeInstallPermission(Owner *owner);
// Step 2: a "SystemDir" of the per-user settings becomes the machine-wide one when that is empty.
void AdoptUserSystemDir();

// An installation of the diary lives in folder (it holds the code counters "SYSTEM.DBF").
bool IsInstalledFolder(const QString &folder);

// The diary program's first start runs the installation: no "SystemDir" is recorded (in
// either scope), or it names a folder that exists but holds no installation (one emptied
// by the uninstallation). A recorded folder that is missing is the start-up check's case.
bool NeedsFirstSetup();

// The source folder exists; otherwise the message saying so and false.
bool CheckSourceFolder(Owner *owner, const QString &source);

// Step 4: with "SystemDir" naming an installation, the two questions of the upgrade; the
// plan of the upgrade when both were answered OK.
std::optional<QString> InstalledFolderToUpgrade(Owner *owner);

// The file system holding a folder, as the folder check sees it.
struct VolumeInfo
{
    bool valid = false;
    bool fixed = false;           // local, writable and not removable
    std::uint64_t freeBytes = 0;
    QString root;                 // its mount point, for the message about free space
};
using VolumeProbe = std::function<VolumeInfo(const QString &path)>;
// The real probe (QStorageInfo, the kernel's removable flag); tests replace it.
VolumeInfo ProbeVolume(const QString &path);
void SetVolumeProbe(VolumeProbe probe);  // an empty probe restores the real one

constexpr std::uint64_t kRequiredFreeBytes = 30000000;

// The folders of the release copied beside the tables: the event programs, the sound
// effects and the help collection.
inline constexpr const char *kReleaseSubfolders[] = {"event", "sound", "help"};

// The folder dialog's "続行": checks the typed folder, creates it and asks the questions.
// Accepted gives the folder (with its trailing '/') and the kind; Stay keeps the dialog
// open after the message that said why.
struct FolderDecision
{
    bool accepted = false;
    QString folder;
    InstallKind kind = InstallKind::New;
};
FolderDecision DecideInstallFolder(Owner *owner, const QString &typed);
// A bare root typed as the folder ("/") becomes "/WELLOG2".
QString ExpandBareRoot(const QString &typed);

// The text of the progress lines: the folder, shortened to its first three characters, "..."
// and its last component when it is longer than 48 characters, a separator and the file name.
QString ShortPathForDisplay(const QString &folder, const QString &fileName);

// One file of the copy, in the order it is copied.
struct CopyJob
{
    QString source;
    QString target;
    enum class Action { Copy, Merge, Keep } action = Action::Copy;
};
// The files of the source folder and what happens to each: every plain file at the top;
// for a new installation the files of "user" (a file the folder holds already stays);
// "event" and "sound" into their folders. An upgrade merges the catalogues and the code
// counters and keeps the category lists for the rebuild, the user table and the diaries.
std::vector<CopyJob> PlanCopy(const InstallPlan &plan);

// Told before each file is copied; false when the user stopped the installation.
using CopyProgress = std::function<bool(int index, int count, const CopyJob &job)>;
enum class CopyOutcome { Done, Stopped, Failed };
// Step 6: copies through the checked write path. A file that cannot be read or written
// stops the copy with a message naming it (Failed). An upgrade then merges the catalogues
// and rebuilds the category lists.
CopyOutcome CopyReleaseFiles(Owner *owner, const InstallPlan &plan, const CopyProgress &progress = {});

// Steps 7 and 8: the desktop entries, "SystemDir" and "DefaultSystemDir", the uninstall
// entry. False after a message when the settings cannot be written.
bool FinishInstallation(Owner *owner, const InstallPlan &plan, const InstalledPrograms &programs, bool shortcuts);

// Step 9's message.
void ShowInstallFinished(Owner *owner);

// The whole installation without a window: folder (or the upgrade of the recorded
// installation, or the default folder), copy, shortcuts and settings. Messages go to owner
// (null: none, every question answered yes). False when nothing or not everything was done.
struct QuietOptions
{
    QString source;
    QString folder;        // empty: the recorded installation, else the default folder
    bool shortcuts = true;
};
bool InstallQuietly(Owner *owner, const QuietOptions &options, const InstalledPrograms &programs);

// The texts of the questions the dialogs ask.
extern const char *const kSetupTitle;          // "ウェルログ2007"
extern const char *const kAbortQuestion;       // of the welcome dialog
extern const char *const kAbortQuestionDot;    // of the folder and progress dialogs
extern const char *const kAbortCaption;        // "中断"
