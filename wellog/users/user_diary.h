#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>

#include "platform/owner.h"
#include "wellog/users/diary_set.h"

// The user table "ﾕｰｻﾞ.DBF" (user number "%5ld" and the name padded to 30 bytes) and the
// diary files of its users: loading, saving, registering, storing and deleting days.
// Every question and message goes through the owner.

std::string UserTableName();  // CP932 "ﾕｰｻﾞ.DBF"
// "ユーザー情報(ﾕｰｻﾞ.DBF)の読み込みに失敗しました。", shown when the table cannot be read.
extern const char *const kUserTableReadFailed;

struct UserEntry
{
    std::uint32_t record = 0;  // record number in the user table
    long number = 0;           // the user number
    std::string name;          // CP932, trailing spaces cut
};

// The live users of the table in record order; none when the table cannot be read.
std::optional<std::vector<UserEntry>> ReadUserTable();
// The smallest number no record of the user table uses (looking at 0 .. count - 1), else
// the record count.
long ChooseUserNumber();

// The bytes of a diary file of the system folder, without changing anything; none when
// it cannot be read.
std::optional<QByteArray> ReadSystemFile(std::string_view name);

// Copies a file of the system folder to "<name>.<suffix>" (a number added when that name
// is taken) before anything replaces it. The copy's name, or empty when it failed.
std::string KeepOriginalBeside(std::string_view name, std::string_view suffix);

// Asked when the diary has a password of at least 4 bytes; true when it was given right.
using PasswordCheck = std::function<bool(const DiaryHeader &header)>;

// Loads the user of a user table record into the set: true loaded, false not (a message was
// shown, the set is unchanged). A diary in the older format is converted first; then
// *converted is set, the user was told to set the goals again and the caller opens the
// goal dialog. A damaged diary opens only when the user agrees, after its original bytes
// were kept beside it.
bool LoadUser(Owner *owner, DiarySet &set, std::uint32_t record, const PasswordCheck &passwordCheck = {},
             bool *converted = nullptr);
// Writes the open diary whole and atomically: true written; false no user open or the
// write failed (the message was shown and the old file is unchanged).
bool SaveUser(Owner *owner, DiarySet &set);

enum class RegisterKind { NewUser = 0, Profile = 1, Goals = 2, InputItems = 3, DietRestart = 4 };
// Registers the editing copy of the header: true done, false refused or failed (the message was
// shown). A new user's diary is written before the row; an amendment replaces the row in
// one rewrite of the table, then writes the diary.
bool RegisterUser(Owner *owner, DiarySet &set, RegisterKind kind);

// The message of a failed write of the user table, with the reason the file layer noted.
std::string UserTableWriteFailure();

// Adds the row of a user (number, name in CP932) to the user table: NameTaken writes
// nothing; Failed: the table could not be read or written.
enum class AddUserRowResult { Added, NameTaken, Failed };
AddUserRowResult AddUserRow(long number, std::string_view name);

// Deletes a user (record of the user table, number, name without padding for the
// messages): the row first, then the diary and the seasonal-event file. Gone: the record
// is gone already; Kept: the row could not be removed (the message was shown and the files
// are kept). A file that exists but cannot be removed is reported.
enum class DeleteUserResult { Deleted, Gone, Kept };
DeleteUserResult DeleteUser(Owner *owner, std::uint32_t record, long number, std::string_view name);

// Stores the day into the open diary and saves it: the 1-based position of the day.
int StoreDay(Owner *owner, DiarySet &set, const DayRecord &day);
// Deletes the day at a 0-based position and saves the diary: false when there is none.
bool DeleteDay(Owner *owner, DiarySet &set, int position);
