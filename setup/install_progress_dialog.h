#pragma once

#include <QDialog>
#include <QLatin1String>

#include "platform/owner.h"
#include "setup/install_steps.h"

class QLabel;
class QProgressBar;

inline constexpr QLatin1String kInstallProgressDialogName{"INSTINFO04"};

// The window shown while the files are copied: where from, where to, how far, and "中断",
// which stops the copy after its question. Modeless: the copy runs on and lets it work.
class InstallProgressDialog : public QDialog
{
public:
    InstallProgressDialog(QWidget *parent, Owner *owner);

    // The CopyProgress of CopyReleaseFiles: shows the file and handles the waiting events;
    // false once the stop was confirmed.
    bool Show(int index, int count, const CopyJob &job);
    bool Stopped() const { return m_stopped; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void AskStop();

    Owner *m_owner;
    QLabel *m_from;
    QLabel *m_to;
    QProgressBar *m_bar;
    bool m_stopped = false;
};
