#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "wellog/users/diary_file.h"

// Reads the diary file at path and decodes it a few hundred kilobytes at a time, so that no
// more than a piece of the file is held besides the days (a ten-year diary is 56 MB). Each
// piece read is also handed to onPiece. Nothing when the file cannot be opened or read.
std::optional<DiaryFileContent> ReadDiaryFile(const QString &path,
                                              const std::function<void(const std::uint8_t *, std::size_t)> &onPiece = {});
