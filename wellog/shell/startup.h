#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/owner.h"
#include "wellog/users/user_diary.h"

// The start of the diary program before any window: the check of the system folder, the
// machine-wide switches and the choice of the user to open.

class QLockFile;

// One program at a time uses a system folder: the program holds the lock file
// "wellog.lock" in it from its start to its end. A lock left by a program that did not end
// normally (its process is gone) is taken over.
class SystemFolderLock
{
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    SystemFolderLock();
    ~SystemFolderLock();
    SystemFolderLock(const SystemFolderLock &) = delete;
    SystemFolderLock &operator=(const SystemFolderLock &) = delete;

    // Takes the lock of the current system folder; Failed when the lock file cannot be made.
    Result Take();

private:
    std::unique_ptr<QLockFile> m_lock;
};

// The start-up check: 1 when the system folder exists and files can be created, written,
// renamed and deleted in it; 0 otherwise, after the message that says why. A missing
// folder is never created. With a lock, the folder's lock is taken before anything in it
// is touched; a folder held by another running program gives kAlreadyOpenText and 0, and
// nothing in the folder changes.
int StartupCheck(Owner *owner, SystemFolderLock *lock = nullptr);

// What an interrupted run left in the system folder, repaired after StartupCheck, with one
// message of what was done: a restore that stopped half-way is undone first
// (RepairInterruptedRestore), then the rest (RepairSystemFolder); when the restore cannot
// be undone whole, the message says where the data before it is and nothing else changes.
void RepairAtStart(Owner *owner);

// Which user the program opens at start.
struct StartupChoice
{
    enum Action { Nobody, OpenUser, NewUser } action = Nobody;
    std::uint32_t record = 0;      // the user table record for OpenUser
    bool sampleMessage = false;    // tell about the sample user before the new-user wizard
};
// users: the user table; rememberedName: "UserName" (UTF-8) when it could be read.
StartupChoice ChooseStartupUser(const std::vector<UserEntry> &users, const std::optional<std::string> &rememberedName,
                                bool reopenLastUser);
// The same from the user table and the settings.
StartupChoice ChooseStartupUser();

// "UserName" (per user) when the view goes away: the open user's name or empty.
void StoreOpenUserName(bool userOpen, const std::string &nameUtf8);

extern const char *const kSampleUserName;    // "ぽこぽこ"
extern const char *const kSampleUserText;
extern const char *const kSampleUserCaption;
extern const char *const kCannotStartCaption;
extern const char *const kAlreadyOpenText;
