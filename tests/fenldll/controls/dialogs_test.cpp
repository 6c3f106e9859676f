/*
 * Checks where dialogs are placed, how named dialogs run modally, how message boxes are answered,
 * and the printer helpers. A modal call blocks its caller, so the reply has to be arranged
 * beforehand: as a handler set for the dialog's name, as a zero timer for a message box, or as an
 * expected message on a scripted owner. Handlers, registrations and the print abort flag are
 * shared beyond a single test, so the tests that change them put them back.
 */
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "controls/message_owner.h"
#include "controls/printer.h"
#include "support/test_env.h"

namespace {

TEST(DialogPosition, CentresOnTheOwnerAndStaysOnTheDesktop)
{
    // Half the owner minus half the dialog: 512 - 150 = 362 across and 384 - 100 = 284 down.
    EXPECT_EQ(CentredDialogPosition({0, 0, 1024, 768}, {300, 200}), QPoint(362, 284));
    // 512 - 600 = -88 would lie left of the desktop, so it becomes 0.
    EXPECT_EQ(CentredDialogPosition({0, 0, 1024, 768}, {1200, 200}).x(), 0);
    // The owner's own corner is added: 100 + 200 - 100 = 200 and 50 + 150 - 50 = 150.
    EXPECT_EQ(CentredDialogPosition({100, 50, 400, 300}, {201, 101}), QPoint(200, 150));
    // Odd halves are truncated on both sides: 401 / 2 - 201 / 2 = 200 - 100.
    EXPECT_EQ(CentredDialogPosition({0, 0, 401, 301}, {201, 101}), QPoint(100, 100));
    // -300 + 200 - 50 = -150 and -200 + 150 - 50 = -100, both raised to 0.
    EXPECT_EQ(CentredDialogPosition({-300, -200, 400, 300}, {100, 100}), QPoint(0, 0));

    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    QWidget dialog(&owner, Qt::Dialog);
    dialog.resize(200, 100);
    EXPECT_NE(SetDialogPos(&owner, &dialog), 0);
    // The offset is 200 - 100 across and 150 - 50 down, counted from the owner's frame and not
    // from its client area.
    EXPECT_EQ(dialog.pos(), owner.frameGeometry().topLeft() + QPoint(100, 100));
    EXPECT_EQ(dialog.size(), QSize(200, 100));
    EXPECT_EQ(SetDialogPos(&owner, nullptr), 0);

    // An owner larger than the screen (a window at twice the scale) keeps the dialog on it.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // The centre of this owner falls on the lower right corner of the free area, so a dialog that
    // was merely centred would hang over both edges.
    owner.setGeometry(0, 0, free.width() * 2, free.height() * 2);
    EXPECT_NE(SetDialogPos(&owner, &dialog), 0);
    EXPECT_TRUE(free.contains(dialog.frameGeometry())) << dialog.pos().x() << "," << dialog.pos().y();
}

TEST(DialogPosition, TopParentIsTheOutermostWindow)
{
    QWidget top;
    auto *middle = new QWidget(&top);
    auto *inner = new QLineEdit(middle);
    // The search passes the window in between and ends at the widget without a parent. A window
    // without a parent is its own answer, and null gives null.
    EXPECT_EQ(GetTopParent(inner), &top);
    EXPECT_EQ(GetTopParent(&top), &top);
    EXPECT_EQ(GetTopParent(nullptr), nullptr);
}

// A dialog with a number field; OK ends it with the number typed.
class NumberDialog : public QDialog
{
public:
    // The number handed to CreateModalDialog arrives here as start and fills the field. Four
    // integer digits are needed for the 1234 used below.
    explicit NumberDialog(QWidget *owner, std::intptr_t start) : QDialog(owner)
    {
        auto *layout = new QVBoxLayout(this);
        field = new NumEdit(this);
        field->setObjectName(QStringLiteral("number"));
        field->SetFormat(4, 0);
        field->SetNumber(double(start), 0);
        ok = new QPushButton(QStringLiteral("OK"), this);
        layout->addWidget(field);
        layout->addWidget(ok);
        // The typed number becomes the dialog's result code, which CreateModalDialog hands back to
        // its caller.
        connect(ok, &QPushButton::clicked, this, [this] { done(field->text().toInt()); });
    }
    NumEdit *field;
    QPushButton *ok;
};

class ModalDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterDialog(QStringLiteral("IDD_TEST_NUMBER"),
                       [](QWidget *owner, std::intptr_t param) { return new NumberDialog(owner, param); });
    }
    void TearDown() override
    {
        // The empty factory takes back what SetUp registered. The handlers must go as well: they
        // capture locals of the test body by reference, and those no longer exist once the test
        // has ended.
        RegisterDialog(QStringLiteral("IDD_TEST_NUMBER"), {});
        ClearDialogHandlers();
    }
    TestEnv env;
};

TEST_F(ModalDialogTest, UnknownNamesGiveMinusOne)
{
    EXPECT_EQ(CreateModalDialog(nullptr, QStringLiteral("IDD_NO_SUCH_DIALOG"), 0), -1);
}

TEST_F(ModalDialogTest, AHandlerDrivesTheDialogWhileItRunsModally)
{
    QWidget frame;
    frame.setGeometry(0, 0, 640, 480);
    // The bar has to be in the owner's window tree, because that is where the modal call finds the
    // month view to disable.
    auto *bar = new WLCalendar(&frame, QDate(2007, 5, 1));
    bar->OpenMonthView();
    // Starts as true, so the false expected at the end proves that the handler ran and saw the
    // view disabled.
    bool monthViewEnabledInside = true;
    QString seenName;
    std::intptr_t seenStart = 0;
    SetDialogHandler(QStringLiteral("IDD_TEST_NUMBER"), [&](QDialog &dialog) {
        seenName = dialog.objectName();
        monthViewEnabledInside = bar->MonthView()->isEnabled();
        // Valid only because SetUp registered a factory for this name that creates a NumberDialog.
        auto *number = static_cast<NumberDialog *>(&dialog);
        seenStart = number->field->text().toInt();
        EXPECT_TRUE(dialog.isModal() && dialog.isVisible());
        // The field still counts its start value as fresh, so 2 replaces 1234, the letter is
        // refused and 5 is added: 25. The click on OK then ends the dialog with 25, which takes
        // precedence over the handler's return value.
        QTest::keyClicks(number->field, QStringLiteral("2a5"));
        QTest::mouseClick(number->ok, Qt::LeftButton);
        return -7;  // not used: the dialog ended itself
    });
    EXPECT_EQ(CreateModalDialog(bar, QStringLiteral("IDD_TEST_NUMBER"), 1234), 25);
    EXPECT_EQ(seenName, QStringLiteral("IDD_TEST_NUMBER"));
    EXPECT_EQ(seenStart, 1234);
    EXPECT_FALSE(monthViewEnabledInside);
    EXPECT_TRUE(bar->MonthView()->isEnabled()) << "the month view takes clicks again afterwards";
}

// A dialog larger than the screen (a day record at twice the scale on a small screen) is
// shown in a scrolling area inside the screen, so its last button can still be pressed;
// one that fits is left as it is. With and without a layout.
TEST_F(ModalDialogTest, ADialogLargerThanTheScreenScrollsAndEveryButtonIsReachable)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char *what;
        QSize body;
        bool laidOut;
        bool scrolls;
    } const cases[] = {
        {"too tall and wide, laid out", area.size() + QSize(600, 500), true, true},
        {"too tall, placed by hand", QSize(300, area.height() + 400), false, true},
        {"fits", QSize(200, 150), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Captures the case by reference, which is fine as the array outlives the loop and the
        // name is registered anew on each pass.
        RegisterDialog(QStringLiteral("IDD_TEST_LARGE"), [&c](QWidget *owner, std::intptr_t) {
            auto *dialog = new QDialog(owner);
            auto *body = new QWidget(dialog);
            // The minimum size is what forces the laid-out dialog past the edges of the screen;
            // without it the layout could shrink the body to fit.
            body->setMinimumSize(c.body);
            auto *close = new QPushButton(QStringLiteral("閉じる"), dialog);
            close->setObjectName(QStringLiteral("close"));
            QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->done(7); });
            if (c.laidOut) {
                auto *layout = new QVBoxLayout(dialog);
                layout->addWidget(body);
                layout->addWidget(close);
            } else {
                body->setGeometry(0, 0, c.body.width(), c.body.height());
                close->setGeometry(10, c.body.height() + 10, 80, 24);
                // The extra 44 pixels are a gap of 10, the button's 24 and another 10 below it.
                dialog->resize(c.body + QSize(0, 44));
            }
            return dialog;
        });
        SetDialogHandler(QStringLiteral("IDD_TEST_LARGE"), [&c, area](QDialog &dialog) {
            EXPECT_TRUE(area.contains(dialog.geometry()));
            auto *scroll = dialog.findChild<QScrollArea *>();
            EXPECT_EQ(c.scrolls, scroll != nullptr);
            auto *close = dialog.findChild<QPushButton *>(QStringLiteral("close"));
            // Focus is given at once only inside the active window; otherwise setFocus would
            // merely be remembered and the area would not scroll to the button.
            QApplication::setActiveWindow(&dialog);
            close->setFocus();  // scrolled into view
            // Lets pending layout and scroll events run before the button's visibility is
            // examined.
            QApplication::processEvents();
            EXPECT_FALSE(close->visibleRegion().isEmpty());
            // Ends the dialog with 7, so the 7 expected from the modal call shows that the button
            // really was reached.
            QTest::mouseClick(close, Qt::LeftButton);
            return 0;
        });
        EXPECT_EQ(CreateModalDialog(nullptr, QStringLiteral("IDD_TEST_LARGE")), 7);
        RegisterDialog(QStringLiteral("IDD_TEST_LARGE"), {});
    }
}

TEST_F(ModalDialogTest, NestedDialogsLeaveTheMonthViewDisabledUntilTheOuterOneCloses)
{
    QWidget frame;
    auto *bar = new WLCalendar(&frame, QDate(2007, 5, 1));
    bar->OpenMonthView();
    bool enabledBetween = true;
    // Neither name has a registered factory; a handler alone is enough to run a dialog, and its
    // return value becomes the result when the dialog has not ended itself.
    SetDialogHandler(QStringLiteral("IDD_TEST_OUTER"), [&](QDialog &outer) {
        // The inner dialog calls SetMonthlyCalendar itself on its way out, as dialogs do.
        SetDialogHandler(QStringLiteral("IDD_TEST_INNER"), [&](QDialog &inner) {
            SetMonthlyCalendar(&inner, 1);
            return 1;
        });
        EXPECT_EQ(CreateModalDialog(&outer, QStringLiteral("IDD_TEST_INNER"), 0), 1);
        // Read after the inner dialog has closed but while the outer one still runs. Both the
        // inner dialog's own enabling call and its closing must leave the view disabled.
        enabledBetween = bar->MonthView()->isEnabled();
        return 2;
    });
    EXPECT_EQ(CreateModalDialog(bar, QStringLiteral("IDD_TEST_OUTER"), 0), 2);
    EXPECT_FALSE(enabledBetween);
    EXPECT_TRUE(bar->MonthView()->isEnabled());
}

// ---------------------------------------------------------------- message boxes

// Answers the next message box by the text of one of its buttons and records it.
struct BoxAnswer {
    // The caption to press goes in; the remaining fields are filled in when the box appears.
    explicit BoxAnswer(const QString &answer) : button(answer) {}
    QString button;
    QStringList buttons;
    QString defaultButton;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Call this before opening the box. The zero timer fires inside the box's own event loop, while
// the caller is blocked. The answer is held by reference and has to live until the box has closed.
void AnswerNextBox(BoxAnswer &answer)
{
    QTimer::singleShot(0, [&answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        answer.title = box->windowTitle();
        answer.text = box->text();
        answer.icon = box->icon();
        answer.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The captions are collected in a loop of their own, before a click closes the box and
        // returns early.
        for (QAbstractButton *button : box->buttons())
            answer.buttons.append(button->text());
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == answer.button) {
                button->click();
                return;
            }
        }
        // Reached when no caption matches; the box is then dismissed as if Escape had been
        // pressed.
        box->reject();
    });
}

TEST(MessageBoxOwner, ShowsJapaneseButtonsAndReturnsTheAnswer)
{
    MessageBoxOwner owner;
    BoxAnswer no{QStringLiteral("いいえ")};
    AnswerNextBox(no);
    // The last argument makes the second button, いいえ, the default, as checked below.
    EXPECT_FALSE(AskOwner(&owner, "削除しますか？", "確認", MsgIcon::Question, 1));
    EXPECT_EQ(no.title, QStringLiteral("確認"));
    EXPECT_EQ(no.text, QStringLiteral("削除しますか？"));
    EXPECT_EQ(no.icon, QMessageBox::Question);
    EXPECT_EQ(no.defaultButton, QStringLiteral("いいえ"));
    // The order of the buttons follows the platform's style, so the captions are sorted before
    // they are compared.
    no.buttons.sort();
    EXPECT_EQ(no.buttons, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));

    BoxAnswer cancel{QStringLiteral("キャンセル")};
    AnswerNextBox(cancel);
    EXPECT_EQ(ShowOwnerMessage(&owner, "x", "y", MsgIcon::Error, MsgButtons::OkCancel), MsgResult::Cancel);
    EXPECT_EQ(cancel.icon, QMessageBox::Critical);
    EXPECT_EQ(cancel.defaultButton, QStringLiteral("OK"));

    // No button has this caption, so the box is rejected, and that must count as Cancel.
    BoxAnswer escape{QStringLiteral("(none)")};
    AnswerNextBox(escape);
    EXPECT_EQ(ShowOwnerMessage(&owner, "x", "y", MsgIcon::Warning, MsgButtons::YesNoCancel), MsgResult::Cancel);

    EXPECT_FALSE(owner.PumpMessages());
    owner.RequestQuit();
    EXPECT_TRUE(owner.PumpMessages());
}

TEST(WaitCursor, ShowsTheBusyCursorWhileAWaitCursorLives)
{
    {
        WaitCursor busy;
        // Qt returns null when no override cursor is set, so this has to hold before the shape is
        // read. The end of the block destroys the object, and null is expected again.
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---------------------------------------------------------------- printer helpers

TEST(Printer, AbortDialogSetsTheFlagThatStopsPrinting)
{
    QWidget owner;
    // Disabled as an owner is while printing runs; cancelling has to enable it again.
    owner.setEnabled(false);
    auto *dialog = new AbortDlg(&owner);
    dialog->show();
    EXPECT_EQ(GetAbortFlg(), 0);
    EXPECT_EQ(AbortProc(nullptr, 0), 1);
    // The click waits in the event queue until AbortProc handles events. The call therefore
    // notices the cancel itself and turns from 1, go on, to 0, stop.
    QTimer::singleShot(0, dialog->CancelButton(), &QPushButton::click);
    EXPECT_EQ(AbortProc(nullptr, 0), 0);
    EXPECT_EQ(GetAbortFlg(), 1);
    EXPECT_TRUE(owner.isEnabled());
    InitAbortFlg();
    EXPECT_EQ(GetAbortFlg(), 0);

    auto *second = new AbortDlg(&owner);
    second->show();
    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_EQ(GetAbortFlg(), 1) << "Escape cancels printing too";
    // The flag is not tied to a dialog, so it is reset for whatever prints next.
    InitAbortFlg();
}

TEST(Printer, SpoolSpaceMessageNamesTheDrive)
{
    ScriptedOwner owner;
    // One unit above the limit is enough space. No message is expected yet, so showing one here
    // would spoil the count checked below.
    EXPECT_EQ(CheckPrnTempAt(&owner, QStringLiteral("C:/Temp"), 1024001), 1);
    owner.Expect(MsgResult::Ok,
                 "ドライブC:の空き容量が不足しています.プリンタの設定でプリントマネージャを使用しないようにするか、ドライブC:の空き容量を増やしてください.",
                 "印刷");
    // Exactly 1024000 is already too little. The path has a small c, while the message names the
    // drive with a capital.
    EXPECT_EQ(CheckPrnTempAt(&owner, QStringLiteral("c:/Temp"), 1024000), 0);
    EXPECT_TRUE(owner.AllAnswered());
    ASSERT_EQ(owner.shown().size(), 1u);
    EXPECT_EQ(owner.shown()[0].message.icon, MsgIcon::Error);
}

TEST(Printer, WithoutAPrinterTheSetUpSaysSo)
{
    // The branch for a missing printer cannot be reached on a machine that has a default one.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    EXPECT_EQ(GetPrinterDC(), nullptr);
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "プリンタドライバーが設定されていません。", "プリンタドライバのエラー");
    EXPECT_EQ(OpenPrnDrvDialog(nullptr, &owner), 0);
    EXPECT_TRUE(owner.AllAnswered());
}

TEST(Printer, PageMappingDependsOnTheResolution)
{
    QImage page(2000, 1000, QImage::Format_RGB32);
    for (int dpi : {180, 360}) {
        // Images store dots per metre and an inch is 0.0254 m, so 180 dpi becomes 7087 and 360 dpi
        // becomes 14173. This has to be set before the painter is created on the page.
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        QPainter painter(&page);
        EXPECT_EQ(SetPrinterRes(painter), 1);
        EXPECT_EQ(painter.window(), QRect(0, 0, 2448, 180));
        // The same 2448 by 180 units cover 2000 by 180 pixels at 180 dpi but 1950 by 345 at 360
        // dpi, so the scale down the page nearly doubles while the scale across barely changes.
        EXPECT_EQ(painter.viewport(), dpi == 180 ? QRect(0, 0, 2000, 180) : QRect(0, 0, 1950, 345));
    }
}

} // namespace
