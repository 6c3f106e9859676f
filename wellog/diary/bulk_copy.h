#pragma once

#include <string>
#include <vector>

#include "wellog/users/diary_file.h"

// All days as tab-separated text (CP932, CR LF) under a header line, one line per day in
// date order, for pasting into a spreadsheet.
std::string BuildBulkCopyText(const DiaryHeader &header, const std::vector<DayRecord> &days, bool systemCheck2);
