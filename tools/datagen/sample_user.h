#pragma once

#include <QString>

#include "tools/datagen/staging_writer.h"

// The sample user "ぽこぽこ": the user table "ﾕｰｻﾞ.DBF" holding that one user and the diary
// "0.DAT" of about three months, generated deterministically through the program's own
// model: meals are picked from the staged food catalogue with its codes and calories,
// exercises from the exercise catalogue, and every energy follows the program's rules.
// programDir is the staged folder with the catalogues and reference tables (read as the
// system folder); the two files go to userDir.
StagingResult WriteSampleUser(const QString &programDir, const QString &userDir);
