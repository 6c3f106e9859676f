#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <QString>

// The order in which the searches list what they found.

// Compares two CP932 names as a reader would: runs of digits (with a decimal point between
// digits) compare as numbers, so "6.4km/h" comes before "8km/h" and "16km/h" after both;
// the rest compares byte by byte, the order the catalogues keep. Negative, zero or positive.
int CompareNaturally(std::string_view a, std::string_view b);

// Moves the matches whose name equals the keyword to the front, then those whose name
// begins with it, each group keeping its order: "ごはん" before the dishes made with rice.
// Width and case of letters do not count. An empty keyword leaves the order as it is.
void PutCloseMatchesFirst(std::vector<std::uint16_t> &matches, const std::function<QString(std::uint16_t)> &nameOf,
                          const QString &keyword);
