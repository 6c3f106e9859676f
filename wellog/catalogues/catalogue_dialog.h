#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <QDialog>

#include "controls/edit_controls.h"
#include "tables/dbf.h"
#include "platform/owner.h"

class ComboBox2;
class NumEdit;
class QAbstractButton;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class StrEdit;

// The ground of the catalogue dialogs: their messages go to one owner, which a dialog
// opened from another catalogue dialog takes over from it, and their fields hand every
// key to the dialog (FieldKeyHandler).
class CatalogueDialog : public QDialog, public FieldKeyHandler
{
    Q_OBJECT
public:
    // Messages and questions go to this owner (a message box over the dialog by default).
    void SetMessageOwner(Owner *owner);
    Owner *MessageOwner() const { return m_owner; }

protected:
    explicit CatalogueDialog(QWidget *parent);
    ~CatalogueDialog() override;

    // A push button of the dialog that never becomes the default button: Enter belongs to
    // the fields.
    QPushButton *MakeButton(const QString &text, const char *objectName);
    // Opens the help window at a topic.
    void ShowHelp(const QString &topic);
    // An editable category box whose text field takes at most byteLimit bytes (0: any).
    ComboBox2 *MakeEditableBox(int byteLimit, const char *objectName, StrEdit *&edit);
    // Up and down buttons beside a number field: step added or taken, kept in 0..maximum.
    QWidget *MakeSpin(NumEdit *field, double step, double maximum, int decimals);


private:
    std::unique_ptr<Owner> m_defaultOwner;
    Owner *m_owner = nullptr;
};

// The ground of the search and deletion dialogs: a list of the matching records of a
// catalogue loaded once at opening, "選択" (or "削除" for several chosen lines), "閉じる"
// and "ヘルプ". Enter or a double click in the list chooses.
class CatalogueListDialog : public CatalogueDialog
{
    Q_OBJECT
public:
    bool IsDeleting() const { return m_deleting; }
    const DBFSearchResults &Matches() const { return m_matches; }

protected:
    CatalogueListDialog(bool deleting, QWidget *parent);
    ~CatalogueListDialog() override;

    // Makes the list and the buttons; returns the column of buttons.
    QVBoxLayout *MakeListPart(const QString &helpTopic);
    // Loads the catalogue when its records have the expected length.
    void LoadCatalogue(std::string_view table, std::size_t recordLength);
    // Shows the names (width bytes at offset in the record data) of the matches, or the
    // line describe makes of a record's data, and their number; a search that failed
    // (count < 0) shows none.
    using MatchLine = std::function<QString(const std::uint8_t *data)>;
    void ShowMatches(int count, std::size_t nameOffset, std::size_t nameWidth, const MatchLine &describe = {});
    // The name of a loaded record (width bytes at offset in its data), trailing blanks cut.
    QString RecordName(std::uint16_t record, std::size_t nameOffset, std::size_t nameWidth) const;
    // The record of the chosen line; nullptr when no line is chosen.
    const std::uint8_t *ChosenRecordData() const;
    // Deletes the records of the selected lines after the question and closes with 1.
    void DeleteChosenRecords(std::string_view table, const char *question, const char *caption);
    virtual void Select() = 0;
    // Releases the catalogue and closes.
    void Finish(int result);
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::optional<DBFRecordBlock> m_catalogue;
    DBFSearchResults m_matches;
    QListWidget *m_results = nullptr;
    QLabel *m_matchCount = nullptr;         // "%d件", under the list
    QPushButton *m_actionButton = nullptr;  // "選択" or "削除"

private:
    bool m_deleting;
};

// Registers "IDD_RYOURI_SEARCH", "IDD_POINT1", "IDD_SPORTS_SEARCH", "IDD_RYOURI_MENTE",
// "IDD_RYOURI_DELETE", "IDD_SPORTS_MENTE" and "IDD_SPORTS_DELETE". Call once at start-up.
void RegisterCatalogueDialogs();

// The maintenance dialogs of the menu commands "料理・食品を作る" and "運動種目を作る".
int OpenFoodMaintenance(QWidget *owner);
int OpenExerciseMaintenance(QWidget *owner);
