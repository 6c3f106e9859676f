/*
 * Runs the installation through its dialogs, from the checks to the closing message. The
 * registered factories receive only a parent and a number, so g_session carries the owner, the
 * proposed folder and the decision between RunInstallWithDialogs and them. The answers fill an
 * InstallPlan, which CopyReleaseFiles and FinishInstallation then carry out while a progress
 * window is shown and a logout is held off.
 */
#include "setup/install_ui.h"

#include <memory>

#include <QApplication>
#include <QPointer>
#include <QSessionManager>

#include "controls/dialogs.h"
#include "platform/settings.h"
#include "setup/install_folder_dialog.h"
#include "setup/install_progress_dialog.h"
#include "setup/welcome_dialog.h"

namespace {

// The dialogs' owner of messages and their results, for the factories.
struct SetupSession
{
    Owner *owner = nullptr;
    QString folder;
    FolderDecision decision;
};
SetupSession *g_session = nullptr;

// While files are copied, the session may not end under the installation.
class ShutdownGuard
{
public:
    explicit ShutdownGuard(Owner *owner)
    {
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            m_connection = QObject::connect(app, &QGuiApplication::commitDataRequest, app, [owner](QSessionManager &manager) {
                // cancel is called with or without interaction, so the logout is refused even when
                // no message may be shown. release must follow the message, since the session
                // manager waits for the interaction to end.
                if (manager.allowsInteraction()) {
                    ShowOwnerMessage(owner, "インストール中です。\nシステムを終了できません！！", "インストール",
                                     MsgIcon::Warning);
                    manager.release();
                }
                manager.cancel();
            });
        }
    }
    ~ShutdownGuard() { QObject::disconnect(m_connection); }

private:
    QMetaObject::Connection m_connection;
};

}  // namespace

void RegisterSetupDialogs()
{
    // The welcome name stands for both dialogs, since they are registered together; a second run
    // returns here.
    if (IsDialogRegistered(kWelcomeDialogName))
        return;
    RegisterDialog(kWelcomeDialogName, [](QWidget *parent, std::intptr_t) {
        return new WelcomeDialog(parent, g_session ? g_session->owner : nullptr);
    });
    RegisterDialog(kInstallFolderDialogName, [](QWidget *parent, std::intptr_t) -> QDialog * {
        auto *dialog = new InstallFolderDialog(parent, g_session ? g_session->owner : nullptr,
                                               g_session ? g_session->folder : DefaultInstallFolder());
        // The modal call gives back only a result code, so the decision is copied out while the
        // dialog still exists.
        QObject::connect(dialog, &QDialog::accepted, dialog, [dialog] {
            if (g_session)
                g_session->decision = dialog->Decision();
        });
        return dialog;
    });
}

bool RunInstallWithDialogs(Owner *owner, const QString &source, const InstalledPrograms &programs, bool finishMessage)
{
    RegisterSetupDialogs();
    if (!CheckSourceFolder(owner, source) || !ProbeInstallPermission(owner))
        return false;
    AdoptUserSystemDir();
    SetupSession session;
    session.owner = owner;
    g_session = &session;
    // Declared after session and so destroyed before it: on each return g_session is cleared while
    // session is still alive. The factories stay registered and test it for null.
    struct Reset
    {
        ~Reset() { g_session = nullptr; }
    } reset;

    if (CreateModalDialog(nullptr, kWelcomeDialogName) != QDialog::Accepted)
        return false;
    InstallPlan plan;
    plan.source = source;
    if (const std::optional<QString> upgrade = InstalledFolderToUpgrade(owner)) {
        plan.folder = *upgrade;
        plan.kind = InstallKind::Upgrade;
    } else {
        const std::string recorded = ReadSetting(SettingsScope::Machine, "SystemDir");
        // Reached when nothing is recorded, the recorded folder holds no installation, or an
        // upgrade question was cancelled. A recorded folder is still proposed.
        session.folder = recorded.empty() ? DefaultInstallFolder() : QString::fromStdString(recorded);
        if (CreateModalDialog(nullptr, kInstallFolderDialogName) != QDialog::Accepted || !session.decision.accepted)
            return false;
        plan.folder = session.decision.folder;
        plan.kind = session.decision.kind;
    }

    CopyOutcome copied;
    {
        ShutdownGuard guard(owner);
        InstallProgressDialog progress(nullptr, owner);
        progress.show();
        SetDialogPos(nullptr, &progress);
        copied = CopyReleaseFiles(owner, plan, [&progress](int index, int count, const CopyJob &job) {
            return progress.Show(index, count, job);
        });
        // The settings are written inside this block, so the guard covers them too, and a failure
        // there ends the run like a failed copy.
        if (copied == CopyOutcome::Done)
            copied = FinishInstallation(owner, plan, programs, true) ? CopyOutcome::Done : CopyOutcome::Failed;
        progress.hide();
    }
    if (copied != CopyOutcome::Done)
        return false;
    if (finishMessage)
        ShowInstallFinished(owner);
    return true;
}
