#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/owner.h"
#include "wellog/users/user_diary.h"

// The start of the diary program before any window: the check of the system folder, the
// machine-wide switches and the choice of the user to open.

// The start-up check: 1 when the system folder exists and files can be created, written,
// renamed and deleted in it; 0 otherwise, after the message that says why. A missing
// folder is never created.
int StartupCheck(Owner *owner);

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
