#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QString>

#include "platform/owner.h"
#include "wellog/backup/backup_run.h"

class QLabel;
class QLineEdit;
class QProgressBar;

// What the backup and restore dialogs share: the folder dialog ("IDD_DATA_BACKUP",
// "IDD_DATA_RESTORE") and the progress dialog ("IDD_DATA_BACKUP2", "IDD_DATA_RESTORE2").

// The folder picker behind "参照" (the platform's folder picker); tests put their own in.
using FolderPicker = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;
void SetFolderPicker(FolderPicker picker);

// The owner of the dialogs' messages (the view's); nullptr gives each dialog a message box owner.
void SetBackupDialogOwner(Owner *owner);
Owner *BackupDialogOwner();

// Registers "IDD_DATA_BACKUP" and "IDD_DATA_RESTORE" by name.
void RegisterBackupDialogs(Owner *owner);

// The texts of one folder dialog.
struct FolderDialogTexts
{
    QString name, title;
    QStringList lines;       // the explanation above the notes
    QString notesTitle, notes;
    QString fieldLabel, startText, pickerTitle, helpTopic;
    std::function<std::optional<QString>(Owner *owner, const QString &text)> confirm;
};

// The folder field with "参照", the start, cancel and help buttons. Ends with 1 once the
// folder was confirmed and stored as "BackupDir"; every refusal keeps it open as it was.
class FolderDialog : public QDialog
{
public:
    FolderDialog(QWidget *parent, FolderDialogTexts texts);
    ~FolderDialog() override;

private:
    void Browse();
    void Start();
    Owner *MessageOwner();

    FolderDialogTexts m_texts;
    QLineEdit *m_folder = nullptr;
    std::unique_ptr<Owner> m_defaultOwner;
};

// The modeless progress dialog of a run: keeps the rest of the program from input while it
// is shown, names the file being copied, moves by bytes, and "中断" asks to abort.
class ProgressDialog : public QDialog, public BackupProgress
{
public:
    ProgressDialog(QWidget *parent, const QString &name, const QString &title, const QString &doing,
                   const QString &wait);

    void Begin(std::int64_t totalBytes) override;
    void SetFile(const QString &name) override;
    void SetBytes(std::int64_t done) override;
    bool AbortPressed() override;
    void End() override;

protected:
    void reject() override;

private:
    QLabel *m_file = nullptr;
    QProgressBar *m_bar = nullptr;
    std::int64_t m_total = 0;
    bool m_abort = false;
};
