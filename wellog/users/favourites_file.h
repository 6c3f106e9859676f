#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

// A user's favourite dishes, starred in the food search: "FAV%ld.DAT" beside the diary, one
// food code a line in the order they were starred.

std::string FavouritesFileName(long userNumber);
// The codes (CP932, without trailing spaces); none when the file is missing or empty.
std::vector<std::string> ReadFavourites(long userNumber);
WriteResult WriteFavourites(long userNumber, const std::vector<std::string> &codes);
// A code is starred at most once; a list holds at most this many.
constexpr std::size_t kMaxFavourites = 200;
