/*
 * Counts the file layer's steps and makes a chosen one fail. Arming stores the fault and clears
 * the counters; EnterFileStep() then compares each call with it. One mutex guards all the state.
 */
#include "platform/file_faults.h"

#include <array>
#include <cerrno>
#include <mutex>

namespace {

struct Faults
{
    std::mutex mutex;
    std::array<int, kFileStepCount> calls{};
    bool armed = false;
    FileStep step = FileStep::Write;
    int nth = 0;
    FileFault fault = FileFault::Fail;
    bool diskFull = false;
};

Faults &State()
{
    static Faults faults;
    return faults;
}

void Reset(Faults &f)
{
    f.calls.fill(0);
    f.armed = false;
    f.diskFull = false;
}

}  // namespace

void ArmFileFault(FileStep step, int nth, FileFault fault)
{
    Faults &f = State();
    const std::lock_guard lock(f.mutex);
    Reset(f);
    // An nth of 0 or less arms nothing but still restarts the counts.
    f.armed = nth > 0;
    f.step = step;
    f.nth = nth;
    f.fault = fault;
}

void DisarmFileFaults()
{
    Faults &f = State();
    const std::lock_guard lock(f.mutex);
    Reset(f);
}

int FileStepCalls(FileStep step)
{
    Faults &f = State();
    const std::lock_guard lock(f.mutex);
    return f.calls[std::size_t(step)];
}

FileStepOutcome EnterFileStep(FileStep step, std::size_t bytes, bool grows)
{
    Faults &f = State();
    const std::lock_guard lock(f.mutex);
    const int call = ++f.calls[std::size_t(step)];
    FileStepOutcome outcome;
    const bool writing = step == FileStep::Write || step == FileStep::Flush;
    // Tested before the armed fault, because a full disk outlasts the single call that caused it.
    if (f.diskFull && writing && grows) {
        outcome.error = ENOSPC;
        return outcome;
    }
    if (!f.armed || step != f.step || call != f.nth)
        return outcome;
    if (f.fault == FileFault::Short && step == FileStep::Write) {
        // A write of 1000 bytes may store 500; the caller's next write for the remainder then gets
        // ENOSPC. Short on any step but Write acts like Fail.
        outcome.limit = bytes / 2;
        f.diskFull = true;
        return outcome;
    }
    outcome.error = writing ? ENOSPC : EIO;
    return outcome;
}
