#pragma once

#include <QDialog>
#include <QString>

#include "platform/owner.h"
#include "wellog/diary/day_csv.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "IDD_CSV_IMPORT": reads a CSV file into the open diary. The preview lists every row that
// cannot be read with its line and reason, then the days that will be added, replaced or
// skipped; nothing is written until "読み込む". Result 1 when days were stored, 0 closed.
class CsvImportDialog : public QDialog
{
    Q_OBJECT
public:
    CsvImportDialog(QWidget *parent, Owner *owner);

    // Reads the file the field names and shows what it would do.
    void Preview();
    const CsvImportPlan &Plan() const { return m_plan; }

private:
    void Import();

    Owner *m_owner;
    CsvImportPlan m_plan;
    QLineEdit *m_file;
    QRadioButton *m_skip, *m_replace;
    QLabel *m_summary;
    QTableWidget *m_table;
    QPushButton *m_import;
};
