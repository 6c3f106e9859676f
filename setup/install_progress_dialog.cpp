/*
 * Shows how far a file copy has come and carries the user's wish to stop back to the copier. The
 * copier calls Show before each file; Show updates the window, runs the waiting events and returns
 * the verdict, while the button and the closing of the window both go through AskStop. The two
 * sides meet in m_stopped, which is set but never cleared, so one dialog serves one copy.
 */
#include "setup/install_progress_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "setup/continue_abort_ui.h"

InstallProgressDialog::InstallProgressDialog(QWidget *parent, Owner *owner) : QDialog(parent), m_owner(owner)
{
    setObjectName(kInstallProgressDialogName);
    setWindowTitle(QStringLiteral("セットアップ"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("セットアップ元:")), 0, 0);
    m_from = new QLabel;
    m_from->setObjectName(QStringLiteral("Source"));
    layout->addWidget(m_from, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("セットアップ先:")), 1, 0);
    m_to = new QLabel;
    m_to->setObjectName(QStringLiteral("Destination"));
    layout->addWidget(m_to, 1, 1);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("Progress"));
    layout->addWidget(m_bar, 2, 0, 1, 2);
    auto *stop = new QPushButton(QStringLiteral("中断"));
    stop->setObjectName(QStringLiteral("Abort"));
    layout->addWidget(stop, 3, 1, Qt::AlignRight);
    layout->setColumnMinimumWidth(1, fontMetrics().averageCharWidth() * 56);
    connect(stop, &QPushButton::clicked, this, &InstallProgressDialog::AskStop);
}

bool InstallProgressDialog::Show(int index, int count, const CopyJob &job)
{
    const QFileInfo from(job.source);
    const QFileInfo to(job.target);
    m_from->setText(ShortPathForDisplay(from.absolutePath(), from.fileName()));
    m_to->setText(ShortPathForDisplay(to.absolutePath(), to.fileName()));
    m_bar->setRange(0, count);
    // index counts the files before this one: with 10 jobs the last call sets 9 of 10.
    m_bar->setValue(index);
    // The copy runs on this thread, so a click on the button gets its turn here; AskStop may set
    // m_stopped before the return below reads it.
    QCoreApplication::processEvents();
    if (m_owner && m_owner->PumpMessages())
        m_stopped = true;
    return !m_stopped;
}

void InstallProgressDialog::AskStop()
{
    if (ConfirmAbortInstall(m_owner, kAbortQuestionDot))
        m_stopped = true;
}

void InstallProgressDialog::closeEvent(QCloseEvent *event)
{
    // Closing the window is the same as its "中断".
    event->ignore();
    AskStop();
}
