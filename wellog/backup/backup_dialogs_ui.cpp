/*
 * Implements the two windows around a backup or restore: one asks for a folder and ends with 1
 * once its confirm function accepts it, the other shows the progress of a run and collects abort
 * requests. The folder picker and the message owner are process-wide and shared by the folder
 * dialogs, so RegisterBackupDialogs should run before a dialog is opened by name. The progress
 * window never stops a run itself; the run has to ask through AbortPressed, which is also what
 * keeps the window responsive.
 */
#include "wellog/backup/backup_dialogs_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "controls/message_owner.h"
#include "wellog/backup/backup_dialog.h"
#include "wellog/backup/backup_folder.h"
#include "wellog/backup/restore_dialog.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/resources/help_web_ui.h"

namespace {

// The picker lives in a function-local static, built on first use, so it can be set at any point
// of start-up. While it is empty, Browse falls back to Qt's own folder dialog.
FolderPicker &Picker()
{
    static FolderPicker picker;
    return picker;
}

Owner *&DialogOwner()
{
    static Owner *owner = nullptr;
    return owner;
}

// Auto-default is off because a QDialog's push buttons otherwise take over Enter when focused;
// Enter is left to the one button made default explicitly.
QPushButton *Button(const QString &text, const char *name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

void SetFolderPicker(FolderPicker picker)
{
    Picker() = std::move(picker);
}

// Only the pointer is kept: the owner must outlive its use by the dialogs, or be replaced by
// nullptr first.
void SetBackupDialogOwner(Owner *owner)
{
    DialogOwner() = owner;
}

Owner *BackupDialogOwner()
{
    return DialogOwner();
}

void RegisterBackupDialogs(Owner *owner)
{
    SetBackupDialogOwner(owner);
    RegisterDialog(dialog_name::IDD_DATA_BACKUP, [](QWidget *parent, std::intptr_t) { return CreateBackupDialog(parent); });
    RegisterDialog(dialog_name::IDD_DATA_RESTORE, [](QWidget *parent, std::intptr_t) { return CreateRestoreDialog(parent); });
}

// The texts are moved into m_texts, so the body must read the member; the parameter is empty or
// unspecified by then. m_texts also has to stay alive for the help, browse and start handlers.
FolderDialog::FolderDialog(QWidget *parent, FolderDialogTexts texts) : QDialog(parent), m_texts(std::move(texts))
{
    setObjectName(m_texts.name);
    setWindowTitle(m_texts.title);
    auto *layout = new QVBoxLayout(this);
    for (const QString &line : std::as_const(m_texts.lines))
        layout->addWidget(new QLabel(line));
    // Without a notes title the whole group is left out, even if notes has text.
    if (!m_texts.notesTitle.isEmpty()) {
        auto *notes = new QGroupBox(m_texts.notesTitle);
        auto *notesLayout = new QVBoxLayout(notes);
        auto *text = new QLabel(m_texts.notes);
        text->setWordWrap(true);
        notesLayout->addWidget(text);
        layout->addWidget(notes);
    }
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(m_texts.fieldLabel));
    m_folder = new QLineEdit(InitialBackupFolder());
    m_folder->setObjectName(QStringLiteral("Folder"));
    m_folder->setMinimumWidth(280);
    row->addWidget(m_folder, 1);
    QPushButton *browse = Button(QStringLiteral("参照"), "Browse");
    row->addWidget(browse);
    layout->addLayout(row);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *start = Button(m_texts.startText, "Start");
    start->setDefault(true);
    QPushButton *cancel = Button(QStringLiteral("ｷｬﾝｾﾙ"), "Cancel");
    QPushButton *help = Button(QStringLiteral("ヘルプ"), "Help");
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &FolderDialog::Browse);
    connect(start, &QPushButton::clicked, this, &FolderDialog::Start);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, m_texts.helpTopic); });

    m_folder->selectAll();
    m_folder->setFocus();
    CloseIme(m_folder);
}

FolderDialog::~FolderDialog() = default;

// The registered owner is looked up at each call and wins over the dialog's own. The fallback is
// created at the first need and reused; the dialog owns it, so callers must not delete the pointer
// or keep it beyond the dialog.
Owner *FolderDialog::MessageOwner()
{
    if (Owner *owner = BackupDialogOwner())
        return owner;
    if (!m_defaultOwner)
        m_defaultOwner = std::make_unique<MessageBoxOwner>(this);
    return m_defaultOwner.get();
}

void FolderDialog::Browse()
{
    const QString start = FolderOfText(m_folder->text());
    const QString chosen = Picker() ? Picker()(this, m_texts.pickerTitle, start)
                                    : QFileDialog::getExistingDirectory(this, m_texts.pickerTitle, start,
                                                                        QFileDialog::ShowDirsOnly);
    // An empty result means the picker was cancelled, and the typed text stays.
    if (!chosen.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(chosen));
    m_folder->setFocus();
}

void FolderDialog::Start()
{
    // The confirm function shows its own messages and questions, so a refusal needs no further
    // word here. Only an accepted folder is stored, in the form confirm returned rather than as
    // typed.
    const auto folder = m_texts.confirm(MessageOwner(), m_folder->text());
    if (!folder) {
        m_folder->setFocus();
        return;
    }
    StoreBackupFolder(*folder);
    done(1);
}

ProgressDialog::ProgressDialog(QWidget *parent, const QString &name, const QString &title, const QString &doing,
                               const QString &wait)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    // The rest of the program takes no input while the run goes on.
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(doing));
    layout->addWidget(new QLabel(wait));
    m_file = new QLabel;
    m_file->setObjectName(QStringLiteral("File"));
    layout->addWidget(m_file);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("Progress"));
    // A fixed scale of thousandths keeps byte counts beyond the range of int away from the bar.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(300);
    layout->addWidget(m_bar);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *abort = Button(QStringLiteral("中断"), "Abort");
    row->addWidget(abort);
    row->addStretch(1);
    layout->addLayout(row);
    connect(abort, &QPushButton::clicked, this, [this] { m_abort = true; });
}

// May be called again while the window is shown: the total and bar start afresh, but the window is
// not placed or shown anew. Events are processed once so that it can appear before copying
// occupies the thread.
void ProgressDialog::Begin(std::int64_t totalBytes)
{
    m_total = totalBytes;
    m_bar->setValue(0);
    if (!isVisible()) {
        SetDialogPos(parentWidget(), this);
        show();
    }
    QCoreApplication::processEvents();
}

void ProgressDialog::SetFile(const QString &name)
{
    m_file->setText(name);
}

void ProgressDialog::SetBytes(std::int64_t done)
{
    // With a total of 4096 and 1024 bytes done the bar goes to 250. More bytes than announced stop
    // at 1000, and a total of zero counts as finished, which also avoids the division.
    m_bar->setValue(m_total > 0 ? int(std::min<std::int64_t>(1000, done * 1000 / m_total)) : 1000);
}

// Clicks arrive only when events are processed, so a run must call this regularly. Reading clears
// the request: one press gives true once, and the caller has to act on it then.
bool ProgressDialog::AbortPressed()
{
    QCoreApplication::processEvents();
    return std::exchange(m_abort, false);
}

void ProgressDialog::End()
{
    hide();
}

// The base class is not called, so the window stays open until the run notices the request and
// calls End.
void ProgressDialog::reject()
{
    // Escape and the window's close button are the abort button.
    m_abort = true;
}
