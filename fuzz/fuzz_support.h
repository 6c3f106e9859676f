#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the fuzz targets share: a system folder of their own for the whole run, and a way to
// put bytes into a file of it.

// Creates the temporary system folder and its settings on the first call.
void EnsureFuzzSystemFolder();

// Replaces the file name (CP932) of the system folder with bytes.
void WriteSystemFile(std::string_view name, const std::uint8_t *bytes, std::size_t size);

// Stops the run when a property of the engine does not hold.
void Require(bool holds, const char *what);
