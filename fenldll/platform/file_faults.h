#pragma once

#include <cstddef>

#include "fenl_export.h"

// Fault injection for the steps of the file layer that change files, so that tests can make
// any of them fail on demand. Every call of a step is counted from the moment a fault is
// armed (or the faults are disarmed); the armed fault hits the nth call of its step only,
// except that a short write leaves the disk full: every later write or flush that would
// make a file longer fails.
//
//   Write   one write of bytes into a file (a write(2) of the checked write path, FileWrite)
//   Flush   pushing buffered bytes to the file (the checked write path, FileSync)
//   Sync    fsync of a file or of a folder (the folder after a rename counts as well)
//   Close   closing a written file
//   Rename  putting a finished temporary file in place of its target

enum class FileStep : int { Write, Flush, Sync, Close, Rename };
constexpr int kFileStepCount = 5;

enum class FileFault : int {
    Fail,   // the call fails: "no space left" for Write and Flush, an I/O error for the others
    Short,  // Write only: the call stores half of its bytes, and the disk is full from then on
};

FENL_EXPORT void ArmFileFault(FileStep step, int nth, FileFault fault = FileFault::Fail);
FENL_EXPORT void DisarmFileFaults();
// The calls of step counted since the last ArmFileFault or DisarmFileFaults.
FENL_EXPORT int FileStepCalls(FileStep step);

// Arms a fault for the lifetime of the object.
class ScopedFileFault
{
public:
    ScopedFileFault(FileStep step, int nth, FileFault fault = FileFault::Fail) { ArmFileFault(step, nth, fault); }
    ~ScopedFileFault() { DisarmFileFaults(); }
    ScopedFileFault(const ScopedFileFault &) = delete;
    ScopedFileFault &operator=(const ScopedFileFault &) = delete;
};

// The file layer's side, called before each step it takes (grows: a write or flush that
// makes the file longer). error is 0 when the step may go ahead, else the errno value the
// step must fail with; limit is the number of bytes a write may store (all of them unless a
// short write was armed).
struct FileStepOutcome
{
    int error = 0;
    std::size_t limit = static_cast<std::size_t>(-1);
};
FENL_EXPORT FileStepOutcome EnterFileStep(FileStep step, std::size_t bytes = 0, bool grows = true);
