#pragma once

#include <array>
#include <string>

#include "platform/owner.h"

// "se%d.dat" of a user: for each month 1..12 the year and month ("%04d%02d") in which the
// seasonal event of that month was last started, 12 entries of 10 bytes. A missing or
// short file counts as empty entries.

using SeasonalMarks = std::array<std::string, 12>;

std::string SeasonalMarksFileName(int userNumber);
SeasonalMarks ReadSeasonalMarks(int userNumber);
// Records that the event of month (1..12) was started in yearMonth ("YYYYMM"); the file
// is rewritten whole through the checked write path. False when it cannot be written: the
// reason was shown through owner and the file is as it was.
bool WriteSeasonalMark(Owner *owner, int userNumber, int month, const std::string &yearMonth);
