#include "controls/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

bool g_abort = false;

} // namespace

std::unique_ptr<QPrinter> GetPrinterDC()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void InitAbortFlg()
{
    g_abort = false;
}

int GetAbortFlg()
{
    return g_abort ? 1 : 0;
}

AbortDlg::AbortDlg(QWidget *owner, const QString &text) : QDialog(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("AbortDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("印刷"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text.isEmpty() ? QStringLiteral("印刷中です。") : text, this));
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &AbortDlg::Abort);
    InitAbortFlg();
    adjustSize();
    SetDialogPos(nullptr, this);
    m_cancel->setFocus();
}

void AbortDlg::Abort()
{
    g_abort = true;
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
    std::unique_ptr<QPrinter> printer = GetPrinterDC();
    if (!printer) {
        ShowOwnerMessage(owner, "プリンタドライバーが設定されていません。", "プリンタドライバのエラー", MsgIcon::Error);
        return 0;
    }
    QPageSetupDialog dialog(printer.get(), parent);
    dialog.exec();
    return 1;
}

int CheckPrnTemp(Owner *owner)
{
    const QString folder = QDir::tempPath();
    std::uint64_t freeBytes = 0;
    if (GetDiskFree(ToCp932(folder), freeBytes) != 1)
        return 1;
    return CheckPrnTempAt(owner, folder, freeBytes);
}

int CheckPrnTempAt(Owner *owner, const QString &folder, std::uint64_t freeBytes)
{
    if (freeBytes > 1024000)
        return 1;
    // The drive letter where there is one; elsewhere the folder itself.
    QString drive = folder;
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
    painter.setViewport(0, 0, dpiX == 180 ? width : width - 50, dpiY == 180 ? dpiY : dpiY - 15);
    return 1;
}
