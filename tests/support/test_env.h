#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "platform/clock.h"
#include "platform/owner.h"

// A private world for one test: a temporary system folder, fresh settings files for both
// scopes (pointed to by the environment for the test's lifetime) and a fixed clock.
class TestEnv
{
public:
    explicit TestEnv(QDate today = QDate(2026, 12, 16));
    ~TestEnv();

    QString Root() const;         // the temporary directory
    QString SystemDir() const;    // Root()/system, registered as "SystemDir"
    QString Path(const QString &nameInSystemDir) const;
    FixedClock &Clock() { return *m_clock; }

    // Writes/reads a file of the system folder (name in UTF-8, as it lives on disk).
    void WriteFile(const QString &name, const QByteArray &bytes) const;
    QByteArray ReadFile(const QString &name) const;
    bool Exists(const QString &name) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FixedClock> m_clock;
    QByteArray m_oldMachine, m_oldUser, m_oldFree;
};

// An owner that records every message and answers from a script. A message without a
// scripted answer fails the test (unless the owner was made lenient) and gets the
// affirmative answer.
class ScriptedOwner : public Owner
{
public:
    struct Shown
    {
        Message message;
        MsgResult answer;
    };

    // Queues the answer to the next message; text, when non-empty, must equal the message text.
    ScriptedOwner &Expect(MsgResult answer, std::string text = {}, std::string caption = {});
    void SetLenient(bool lenient) { m_lenient = lenient; }
    void SetQuitAfterPumps(int pumps) { m_quitAfter = pumps; }

    MsgResult ShowMessage(const Message &message) override;
    bool PumpMessages() override;

    const std::vector<Shown> &shown() const { return m_shown; }
    bool AllAnswered() const { return m_script.empty(); }
    int Pumps() const { return m_pumps; }

private:
    struct Expected
    {
        MsgResult answer;
        std::string text;
        std::string caption;
    };
    std::deque<Expected> m_script;
    std::vector<Shown> m_shown;
    bool m_lenient = false;
    int m_pumps = 0;
    int m_quitAfter = -1;
};

// Converts a UTF-8 literal to CP932 bytes (for names and keys of the library).
std::string Sj(const char *utf8);
