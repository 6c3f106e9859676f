/*
 * Keeps the one printer the program prints on, a progress dialog that can cancel printing, and
 * checks of the default printer and the spool space. The printer sits in a single state object
 * beside the name of the system default it was taken from; TakePrinter replaces both together.
 * Cancelling runs through g_abort: AbortDlg clears it when built and sets it on cancel, and
 * AbortProc lets the click arrive and then returns 0.
 */
#include "controls/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/picture_controls.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

bool g_abort = false;

struct PrinterState
{
    std::unique_ptr<QPrinter> printer;
    QString defaultName;  // the default printer when it was taken
    std::function<QString()> probe;
};

PrinterState &State()
{
    static PrinterState state;
    return state;
}

QString DefaultPrinterName()
{
    if (State().probe)
        return State().probe();
    return QPrinterInfo::defaultPrinterName();
}

// Destroys the previous QPrinter, so a pointer got earlier from SelectedPrinter() must not be used
// after this. An empty name leaves no printer selected.
void TakePrinter(const QString &name)
{
    PrinterState &state = State();
    state.defaultName = name;
    state.printer.reset();
    if (name.isEmpty())
        return;
    state.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    state.printer->setPrinterName(name);
}

} // namespace

// Builds a separate printer owned by the caller; neither the selected printer nor the probe plays
// a part.
std::unique_ptr<QPrinter> GetPrinterDC()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

QPrinter *SelectedPrinter()
{
    return State().printer.get();
}

void SelectDefaultPrinter(Owner *)
{
    TakePrinter(DefaultPrinterName());
}

PrinterCheck CheckPrinter(Owner *owner)
{
    const QString name = DefaultPrinterName();
    if (name.isEmpty()) {
        TakePrinter(QString());
        ShowOwnerMessage(owner, "印刷可能なプリンタが設定されていません。", "印刷中止", MsgIcon::Warning);
        return PrinterCheck::NoPrinter;
    }
    // The comparison is with the default noted when the printer was taken, not with the printer's
    // present name. With default A and B picked in the set-up dialog, B stays while the default is
    // A; once the default becomes C, C replaces it.
    if (State().printer && name == State().defaultName)
        return PrinterCheck::Unchanged;
    TakePrinter(name);
    return PrinterCheck::Changed;
}

void SetDefaultPrinterProbe(std::function<QString()> probe)
{
    State().probe = std::move(probe);
}

void InitAbortFlg()
{
    g_abort = false;
}

int GetAbortFlg()
{
    return g_abort ? 1 : 0;
}

AbortDlg::AbortDlg(QWidget *owner, const QString &text, const QString &pictureName, const QString &buttonText)
    : QDialog(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("AbortDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("印刷"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    if (!pictureName.isEmpty()) {
        auto *picture = new BmpDraw(pictureName, this);
        picture->setObjectName(QStringLiteral("picture"));
        picture->setFixedSize(96, 96);
        row->addWidget(picture);
    }
    row->addWidget(new QLabel(text.isEmpty() ? QStringLiteral("印刷中です。") : text, this), 1);
    layout->addLayout(row);
    m_cancel = new QPushButton(buttonText.isEmpty() ? QStringLiteral("キャンセル") : buttonText, this);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &AbortDlg::Abort);
    // A flag left set by an earlier cancelled run would otherwise make the first AbortProc()
    // return 0.
    InitAbortFlg();
    adjustSize();
    SetDialogPos(nullptr, this);
    m_cancel->setFocus();
}

void AbortDlg::Abort()
{
    g_abort = true;
    // Enabled before the dialog closes, since a disabled window cannot take the focus back. done()
    // comes last because it closes the dialog, which WA_DeleteOnClose then deletes.
    if (m_owner)
        m_owner->setEnabled(true);
    done(0);
}

void AbortDlg::reject()
{
    Abort();
}

int AbortProc(QPrinter *, int)
{
    // Every waiting event is handled, so the cancel button of the dialog is noticed.
    if (!g_abort)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return g_abort ? 0 : 1;
}

int OpenPrnDrvDialog(QWidget *parent, Owner *owner)
{
    if (!SelectedPrinter())
        SelectDefaultPrinter(owner);
    QPrinter *printer = SelectedPrinter();
    if (!printer) {
        ShowOwnerMessage(owner, "プリンタドライバーが設定されていません。", "プリンタドライバのエラー", MsgIcon::Error);
        return 0;
    }
    // The dialog works on a copy of the settings and writes them back only when accepted.
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // The dialog's result is not looked at, so 1 is returned after a cancel too.
    dialog.exec();
    return 1;
}

int CheckPrnTemp(Owner *owner)
{
    const QString folder = QDir::tempPath();
    std::uint64_t freeBytes = 0;
    // When the free space cannot be read, printing is allowed and no message appears.
    if (GetDiskFree(ToCp932(folder), freeBytes) != 1)
        return 1;
    return CheckPrnTempAt(owner, folder, freeBytes);
}

int CheckPrnTempAt(Owner *owner, const QString &folder, std::uint64_t freeBytes)
{
    // Exactly 1024000 bytes still counts as too little.
    if (freeBytes > 1024000)
        return 1;
    // The drive letter where there is one; elsewhere the folder itself.
    QString drive = folder;
    // "c:/temp" gives "C", which arg() puts in both places of %1.
    if (folder.size() >= 2 && folder[1] == u':' && folder[0].isLetter())
        drive = folder.left(1).toUpper();
    const QString text = QStringLiteral("ドライブ%1:の空き容量が不足しています.プリンタの設定でプリントマネージャを使用しないようにするか、"
                                        "ドライブ%1:の空き容量を増やしてください.")
                             .arg(drive);
    ShowOwnerMessage(owner, text.toStdString(), "印刷", MsgIcon::Error);
    return 0;
}

int SetPrinterRes(QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return 0;
    const int width = device->width();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    painter.setWindow(0, 0, 2448, 180);
    // 180 logical units down cover about one inch. At 600 dpi the viewport is 585 pixels high, so
    // one unit is 3.25 pixels; at 180 dpi one unit is one pixel.
    painter.setViewport(0, 0, dpiX == 180 ? width : width - 50, dpiY == 180 ? dpiY : dpiY - 15);
    return 1;
}
