#pragma once

#include <csignal>
#include <string>
#include <vector>

#include <QDir>
#include <QStringList>

#include <sys/resource.h>

#include "platform/atomic_file.h"
#include "platform/file_faults.h"

// Fault cases for the writing operations: run the operation once to count the calls of each
// step of the file layer, then fail each call in turn (and cut each write short).

struct StepFault
{
    FileStep step;
    int nth;
    FileFault fault;

    std::string Label() const
    {
        static const char *const kNames[] = {"write", "flush", "sync", "close", "rename"};
        return std::string(fault == FileFault::Short ? "short " : "") + kNames[int(step)] + " #" + std::to_string(nth);
    }
};

// Every call of every step that run makes, as a case; run must leave the files as they were.
template <typename Run>
std::vector<StepFault> EveryStepFault(Run &&run)
{
    DisarmFileFaults();
    run();
    int calls[kFileStepCount];
    for (int s = 0; s < kFileStepCount; ++s)
        calls[s] = FileStepCalls(FileStep(s));
    DisarmFileFaults();
    std::vector<StepFault> cases;
    for (int s = 0; s < kFileStepCount; ++s) {
        for (int n = 1; n <= calls[s]; ++n) {
            cases.push_back({FileStep(s), n, FileFault::Fail});
            if (FileStep(s) == FileStep::Write)
                cases.push_back({FileStep(s), n, FileFault::Short});
        }
    }
    return cases;
}

// Forgets the last failure, so that a case sees only its own.
inline void ForgetWriteFailure()
{
    NoteWriteFailure(WriteResult());
}

// Runs op with the fault of c armed, the last failure forgotten before: what op returns.
template <typename Op>
auto WithFault(const StepFault &c, Op &&op)
{
    ForgetWriteFailure();
    const ScopedFileFault fault(c.step, c.nth, c.fault);
    return op();
}

// The files of a folder that the checked write path leaves behind when it is interrupted.
inline QStringList TemporaryFilesIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (IsWriteTemporaryName(name))
            found << name;
    return found;
}

// A full disk for this process while the object lives: no file may grow (the file size
// limit), so every write that adds bytes fails as it would on a full disk.
class DiskFull
{
public:
    DiskFull()
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};
