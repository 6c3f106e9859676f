#pragma once

#include <QDialog>
#include <QLatin1String>

#include "platform/owner.h"
#include "setup/install_steps.h"

class QLineEdit;
class QPushButton;

inline constexpr QLatin1String kInstallFolderDialogName{"IDD_SETINSTDIR"};

// The choice of the installation folder. The field is read-only until "変更" was
// confirmed; then the button reads "参照" and opens the folder picker. "続行" checks the
// folder (DecideInstallFolder) and is accepted when the installation may go ahead.
class InstallFolderDialog : public QDialog
{
public:
    InstallFolderDialog(QWidget *parent, Owner *owner, const QString &folder);

    const FolderDecision &Decision() const { return m_decision; }

private:
    void Change();
    void Continue();

    Owner *m_owner;
    QLineEdit *m_folder;
    QPushButton *m_change;
    bool m_editable = false;
    FolderDecision m_decision;
};
