/*
 * Gives a test its own folder, settings files and clock, and an owner that answers messages
 * without a user. The constructor redirects the settings through environment variables and the
 * destructor puts the old values back. Variables and clock belong to the whole process, so two
 * TestEnv objects must not overlap: destroying either one removes the clock for both.
 */
#include "support/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "platform/text.h"

namespace {

void SetEnv(const char *name, const QString &value)
{
    qputenv(name, value.toUtf8());
}

void RestoreEnv(const char *name, const QByteArray &old)
{
    // A null array means the variable was not set before, so it is removed instead of being left
    // behind empty.
    if (old.isNull())
        qunsetenv(name);
    else
        qputenv(name, old);
}

} // namespace

TestEnv::TestEnv(QDate today)
    : m_clock(std::make_unique<FixedClock>(QDateTime(today, QTime(10, 0, 0)), std::initializer_list<int>{0}))
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary directory";
    m_oldMachine = qgetenv("WELLOG_MACHINE_SETTINGS");
    m_oldUser = qgetenv("WELLOG_USER_SETTINGS");
    m_oldFree = qgetenv("WELLOG_FREE_SETTINGS");
    SetEnv("WELLOG_MACHINE_SETTINGS", m_dir.filePath(QStringLiteral("machine.ini")));
    SetEnv("WELLOG_USER_SETTINGS", m_dir.filePath(QStringLiteral("user.ini")));
    SetEnv("WELLOG_FREE_SETTINGS", m_dir.filePath(QStringLiteral("free.ini")));
    QDir().mkpath(SystemDir());
    // Must follow the redirection above; earlier, it would write to the settings in force outside
    // the test.
    SetRegistryValue("SystemDir", SystemDir().toStdString(), 0);
    SetClock(m_clock.get());
}

TestEnv::~TestEnv()
{
    // The clock is withdrawn first because m_clock frees it once this body has ended.
    SetClock(nullptr);
    RestoreEnv("WELLOG_MACHINE_SETTINGS", m_oldMachine);
    RestoreEnv("WELLOG_USER_SETTINGS", m_oldUser);
    RestoreEnv("WELLOG_FREE_SETTINGS", m_oldFree);
}

QString TestEnv::Root() const
{
    return m_dir.path();
}

QString TestEnv::SystemDir() const
{
    return m_dir.filePath(QStringLiteral("system"));
}

QString TestEnv::Path(const QString &nameInSystemDir) const
{
    return SystemDir() + QLatin1Char('/') + nameInSystemDir;
}

void TestEnv::WriteFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(Path(name));
    // Creates missing parent folders, so the name may include a subfolder.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
}

QByteArray TestEnv::ReadFile(const QString &name) const
{
    QFile file(Path(name));
    // An unreadable file gives the same empty result as an empty one; Exists tells a missing file
    // apart.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TestEnv::Exists(const QString &name) const
{
    return QFile::exists(Path(name));
}

ScriptedOwner &ScriptedOwner::Expect(MsgResult answer, std::string text, std::string caption)
{
    m_script.push_back({answer, std::move(text), std::move(caption)});
    return *this;
}

MsgResult ScriptedOwner::ShowMessage(const Message &message)
{
    MsgResult answer = (message.buttons == MsgButtons::YesNo || message.buttons == MsgButtons::YesNoCancel)
                           ? MsgResult::Yes
                           : MsgResult::Ok;
    if (m_script.empty()) {
        if (!m_lenient)
            ADD_FAILURE() << "unexpected message: \"" << message.text << "\" caption \"" << message.caption << "\"";
    } else {
        // Copied, since pop_front destroys the entry that front() refers to.
        const Expected expected = m_script.front();
        m_script.pop_front();
        // An empty text or caption is not compared. A mismatch fails the test, but the entry is
        // still used up and its answer returned, so later messages stay in step with the script.
        if (!expected.text.empty()) {
            EXPECT_EQ(expected.text, message.text);
        }
        if (!expected.caption.empty()) {
            EXPECT_EQ(expected.caption, message.caption);
        }
        answer = expected.answer;
    }
    m_shown.push_back({message, answer});
    return answer;
}

bool ScriptedOwner::PumpMessages()
{
    ++m_pumps;
    // With a limit of 3 the first two calls return false and the third and later ones true. 0
    // quits on the first call, and the initial -1 never does.
    return m_quitAfter >= 0 && m_pumps >= m_quitAfter;
}

std::string Sj(const char *utf8)
{
    return Utf8ToCp932(utf8);
}
