#pragma once

#include <string>
#include <string_view>

#include <QByteArray>
#include <QStringList>

#include "platform/owner.h"
#include "wellog/users/diary_file.h"

// Diaries of the older format (mark 'A', a 167-byte header, the input-item switches in
// "ITEM%ld.DAT") and the data of the free edition.

constexpr std::size_t kOldDiaryHeaderSize = 167;

// The current header made from an older one: the fields it has, the switches given, and
// the defaults for the rest (start today, end 89 days later, restart possible). The start
// weight is the first day's weight, or the target + 5.0 without days.
DiaryHeader ConvertOldHeader(const std::uint8_t *oldHeader, const std::uint8_t itemSwitches[7],
                             const double *firstDayWeight);

// 1 converted, 2 not in the older format (nothing changed), 0 failed (message shown; the
// file is unchanged). The converted file replaces the old one in one step.
int ConvertOldDiary(Owner *owner, std::string_view diaryName);

// 1 when the free edition's "SystemDir" could be read; the folder is kept for the migration.
int FindFreeEditionFolder();
std::string FreeEditionFolder();
// Replaces the user table and the "*.dat" files of the system folder by those of the free
// edition: 1 migrated; 0 declined, the free edition's data is not there or a copy failed
// (the current data is unchanged); -1 the copies were made but could not all take the
// current data's place (the next start finishes it). Every failure was shown.
int MigrateFromFreeEdition(Owner *owner);

// What a start does with a migration that an interruption left half-way: finished when
// every copy had been made, else undone (the current data never moved).
enum class MigrationRepair { None, Undone, Completed, Failed };
MigrationRepair FinishInterruptedMigration();
// The folders of an unfinished migration in the system folder; none when there is none.
QStringList InterruptedMigrationFolders();
