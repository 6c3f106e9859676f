#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "platform/owner.h"
#include "wellog/resources/dialog_names.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

// "IDD_CSV_EXPORT": writes the open diary's days of a period to a CSV file, UTF-8 with BOM
// (for spreadsheets) or Shift_JIS. Result 1 written, 0 closed.
class CsvExportDialog : public QDialog
{
    Q_OBJECT
public:
    CsvExportDialog(QWidget *parent, Owner *owner);

    // Tests answer the file dialogs of the CSV commands with a path ("" cancels).
    using PathChooser = std::function<QString(QWidget *parent, bool saving, const QString &suggested)>;
    static void SetPathChooser(PathChooser chooser);
    static QString ChoosePath(QWidget *parent, bool saving, const QString &suggested);

private:
    void Write();

    Owner *m_owner;
    QDateEdit *m_from, *m_to;
    QComboBox *m_encoding;
    QLineEdit *m_file;
};

// Registers "IDD_CSV_EXPORT" and "IDD_CSV_IMPORT" over the diary window.
void RegisterCsvDialogs();
