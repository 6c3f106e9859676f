#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The commands of wellogctl. Each takes its arguments (UTF-8, after the command name),
// writes its output to out and its errors to err, and returns the exit status:
// 0 done, 1 a problem was found or a thing asked for does not exist, 2 wrong usage.
int RunCtl(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
