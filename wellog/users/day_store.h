#pragma once

#include <vector>

#include "platform/owner.h"
#include "wellog/users/diary_set.h"

// Storing many days at once (a file of days read in): one pass over the diary, one save.

// Stores days given in ascending date order, each replacing the day of its date or inserted
// in order, and saves the diary once: false when the save failed (the message was shown; the
// days stay in memory and the next save writes them).
bool StoreDays(Owner *owner, DiarySet &set, std::vector<DayRecord> days);
