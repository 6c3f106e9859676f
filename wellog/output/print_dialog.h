#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "platform/owner.h"
#include "wellog/output/print_layout.h"
#include "wellog/output/print_page_renderer.h"

class NumEdit;
class QRadioButton;
class QSpinBox;

// "IDD_PRINT": colour or monochrome, the margins, and printing on paper, as a PDF file or
// in a preview. Paper asks for a printer only when the user chooses "印刷".
class PrintDialog : public QDialog
{
    Q_OBJECT
public:
    // page makes the page in the colour mode chosen; mainWindow is disabled while printing.
    PrintDialog(QWidget *parent, Owner *owner, std::function<PrintPage(bool monochrome)> page, QWidget *mainWindow,
                const QString &documentName, int mascot);

    // The choices as the fields show them.
    PrintSettings Settings() const;

    // Tests answer the file dialog of "PDFに保存" with a path ("" cancels).
    static void SetPdfPathChooser(std::function<QString(QWidget *parent, const QString &suggested)> chooser);

private:
    void ShowMargins(bool inNumbers);
    bool StoreChoices();
    void PrintOnPaper();
    void SaveAsPdf();
    void Preview();

    Owner *m_owner;
    std::function<PrintPage(bool)> m_page;
    QWidget *m_mainWindow;
    QString m_documentName;
    QRadioButton *m_color, *m_mono, *m_aligned, *m_numbers;
    NumEdit *m_top, *m_left;
    QSpinBox *m_topSpin, *m_leftSpin;
};

// Registers "IDD_PRINT" over the diary window: without any day record it says that
// nothing can be printed and does not open.
void RegisterOutputDialogs();
