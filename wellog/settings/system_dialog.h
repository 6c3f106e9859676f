#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QDialog>

class Owner;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "IDD_SET_SYSTEM": the five switches of the program and the system folder. The folder is
// read-only until "変更" unlocks it after a question; the button then reads "参照" and opens
// the folder browser, and "システムフォルダを標準に戻す" puts the installed folder back.
// "設定する" checks the folder, asks, copies the system data into an empty new folder when
// the user wants it, and stores the folder and the switches together with the program's
// copy of the switches, which take effect at once.
class SystemDialog : public QDialog
{
    Q_OBJECT
public:
    // Messages go to owner, or to a message box over the dialog when it is null.
    SystemDialog(Owner *owner, QWidget *parent);
    ~SystemDialog() override;

    QCheckBox *Switch(int index) const { return m_switches.at(std::size_t(index)); }
    QLineEdit *FolderField() const { return m_folder; }
    QPushButton *ChangeButton() const { return m_change; }
    QPushButton *ResetButton() const { return m_reset; }
    QPushButton *ApplyButton() const { return m_apply; }
    QPushButton *CancelButton() const { return m_cancel; }
    QPushButton *HelpButton() const { return m_help; }
    bool FolderUnlocked() const { return m_unlocked; }

    // "変更" / "参照".
    void Change();
    // "システムフォルダを標準に戻す".
    void ResetFolder();
    // "設定する".
    void Apply();

private:
    void Browse();
    void ReturnToFolder();
    bool CopyDataInto(const QString &folder);

    Owner *m_owner = nullptr;
    std::unique_ptr<Owner> m_boxOwner;
    std::array<QCheckBox *, 5> m_switches{};
    QLineEdit *m_folder = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
    bool m_unlocked = false;
};

// The platform's folder browser; tests put their own in its place. It returns the chosen
// folder, or an empty text when none was chosen.
using SystemFolderPicker = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;
void SetSystemFolderPicker(SystemFolderPicker picker);

// Registers "IDD_SET_COLOR", "IDD_SET_SYSTEM" and "IDD_MESSAGEVISTA2". Without the right to
// write the machine-wide settings, "IDD_SET_SYSTEM" shows "IDD_MESSAGEVISTA2" instead and
// does not open (CreateModalDialog then gives -1).
void RegisterSettingsDialogs(Owner *owner);
