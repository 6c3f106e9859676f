#pragma once

#include <cstddef>

#include "fenl_export.h"

// Asks the system to back a large block that is about to be filled (tens of megabytes)
// with large memory pages, so filling it does not stop at every 4 KB page. Only advice:
// the block works the same where the system has no large pages or declines.
FENL_EXPORT void AdviseLargeBlock(void *data, std::size_t size);
