#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QDialog>
#include <QString>

#include "fenl_export.h"
#include "platform/owner.h"

class QPainter;
class QPrinter;
class QPushButton;

// Printer helpers: the default printer, the printing-in-progress dialog with its abort
// flag, the printer's set-up dialog, the spool space check and the fixed page mapping.

// The default printer of the system, or nullptr when none is set up.
FENL_EXPORT std::unique_ptr<QPrinter> GetPrinterDC();

// The printer the program prints on: the default printer taken when the main window is
// made, replaced by the printer set-up dialog or when the default printer changes.
// nullptr while no printer is set up.
FENL_EXPORT QPrinter *SelectedPrinter();
// Takes the system's default printer as the selected printer (none when there is none);
// no message.
FENL_EXPORT void SelectDefaultPrinter(Owner *owner);
enum class PrinterCheck : int
{
    NoPrinter = -1,  // after "印刷可能なプリンタが設定されていません。"
    Unchanged = 0,
    Changed = 1,     // the new default printer was taken
};
// Whether the default printer is still the one selected.
FENL_EXPORT PrinterCheck CheckPrinter(Owner *owner);
// Tests stand in for the print system's default printer: the name it gives ("" for
// none). An empty function goes back to the print system.
FENL_EXPORT void SetDefaultPrinterProbe(std::function<QString()> probe);

// The process-wide abort flag of printing.
FENL_EXPORT void InitAbortFlg();
FENL_EXPORT int GetAbortFlg();

// The printing-in-progress dialog: opening clears the abort flag, focuses its cancel
// button and centres it on the desktop; any of its buttons sets the abort flag, enables
// the owner again and closes the dialog (it deletes itself).
class FENL_EXPORT AbortDlg : public QDialog
{
    Q_OBJECT
public:
    // text, the picture shown beside it and the button's text; empty ones take defaults
    // (no picture).
    explicit AbortDlg(QWidget *owner, const QString &text = QString(), const QString &pictureName = QString(),
                      const QString &buttonText = QString());

    QPushButton *CancelButton() const { return m_cancel; }
    // Escape and the close box cancel printing as the button does.
    void reject() override;

private:
    void Abort();

    QWidget *m_owner;
    QPushButton *m_cancel;
};

// Lets the user's events in between pieces of printing: 1 to go on, 0 once the abort
// flag is set.
FENL_EXPORT int AbortProc(QPrinter *printer, int code);

// Shows the print system's set-up dialog for the selected printer; the printer and
// options chosen there replace it. 1 when shown, 0 after the message that no printer is
// set up ("プリンタドライバーが設定されていません。").
FENL_EXPORT int OpenPrnDrvDialog(QWidget *parent, Owner *owner);

// Whether the spool folder has room: 1 when printing may go on, 0 after the low-space
// message. CheckPrnTempAt takes the folder and its free bytes.
FENL_EXPORT int CheckPrnTemp(Owner *owner);
FENL_EXPORT int CheckPrnTempAt(Owner *owner, const QString &folder, std::uint64_t freeBytes);

// The fixed page mapping of printed pages: 2448 x 180 logical units over the device's
// width and vertical resolution (less 50 and 15 pixels on devices that do not have 180
// dots per inch). Returns 1.
FENL_EXPORT int SetPrinterRes(QPainter &painter);
