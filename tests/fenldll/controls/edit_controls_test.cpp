/*
 * Checks the number, time and text fields by typing into them, the passing of keys from a field to
 * its dialog, the input method state, and the creation of controls by class name. The typing rules
 * are tables: each row sets a start value, plays a string of keys and compares the text, and for
 * times also the digit position. Focus is simulated by an event in the typing tests, while the key
 * forwarding tests need a shown and active window because they follow the real focus.
 */
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "controls/control_classes.h"
#include "controls/edit_controls.h"

namespace {

// Delivers only the event, so the field reacts as if it had been tabbed into although no window
// has to be active. The application's focus widget does not change.
void GainFocus(QWidget *field)
{
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &focus);
}

// The characters tested here stand for keys and cannot be typed as text. The others must be
// Latin-1, since toLatin1 turns anything else into 0.
void Type(QWidget *field, const QString &keys)
{
    for (QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (c == u'~')
            QTest::keyClick(field, Qt::Key_Delete);
        else if (c == u'<')
            QTest::keyClick(field, Qt::Key_Left);
        else if (c == u'>')
            QTest::keyClick(field, Qt::Key_Right);
        else if (c == u'{')
            QTest::keyClick(field, Qt::Key_Home);
        else if (c == u'}')
            QTest::keyClick(field, Qt::Key_End);
        else if (c == u'*')
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        else if (c == u'^')
            GainFocus(field);
        else
            QTest::keyClick(field, c.toLatin1());
    }
}

// ---------------------------------------------------------------- NumEdit

// The rows of a table are named, so that a failure says which row broke.
template <class Row>
std::string RowName(const ::testing::TestParamInfo<Row> &info)
{
    return info.param.name;
}

struct NumCase {
    // Becomes part of the gtest name, so it must be unique within its table and consist of letters
    // and digits.
    const char *name;
    int integers, decimals;
    const char *start;  // set through message 1125 first (fresh flag set), "" for none
    const char *keys;   // '^' = focus gained, '~' Delete, '\b' Backspace, '<' '>' arrows,
                        // '{' Home, '}' End, '*' Ctrl+A
    const char *expected;
};

class NumEditRules : public ::testing::TestWithParam<NumCase> {};

TEST_P(NumEditRules, TypesOnlyWhatTheFormatAllows)
{
    const NumCase &c = GetParam();
    NumEdit edit;
    edit.SetFormat(c.integers, c.decimals);
    // With an empty start the call is left out altogether, so the field is tested as constructed
    // and not as freshly set.
    if (*c.start)
        edit.SetNumberText(QString::fromLatin1(c.start));
    Type(&edit, QString::fromLatin1(c.keys));
    EXPECT_EQ(edit.text().toStdString(), c.expected) << "keys " << c.keys;
}

// A 0 typed first is accepted but stays provisional: "0.5" keeps it, while in "05" the 5 takes its
// place. A fresh field, after focus or a set value, drops its content at the next character, so
// "65.5^7" ends as 7. Refused characters leave the text as it was and typing simply goes on:
// "65.55" stays at 65.5, and "6a-+ 5" gives 65.
INSTANTIATE_TEST_SUITE_P(Table, NumEditRules, ::testing::Values(
    NumCase{"OneDecimal", 3, 1, "", "65.5", "65.5"},
    NumCase{"SecondDecimalRefused", 3, 1, "", "65.55", "65.5"},
    NumCase{"FocusReturnReplaces", 3, 1, "", "65.5^7", "7"},  // the content is replaced
    NumCase{"PointOnEmptyField", 3, 1, "", ".", "0."},
    NumCase{"ZeroBeforePoint", 3, 1, "", "0.5", "0.5"},
    NumCase{"NoLeadingZero", 3, 1, "", "05", "5"},
    NumCase{"IntegerDigitLimit", 3, 1, "", "1234", "123"},
    NumCase{"OnePointOnly", 3, 1, "", "12.3.", "12.3"},
    NumCase{"NoPointWithoutDecimals", 4, 0, "", "12.5", "125"},
    NumCase{"OtherCharactersRefused", 3, 1, "", "6a-+ 5", "65"},
    NumCase{"Backspace", 3, 1, "", "65\b7", "67"},
    NumCase{"CaretCannotMove", 3, 1, "", "65<<9>", "659"},
    NumCase{"DeleteEmpties", 3, 1, "", "65~", ""},
    NumCase{"FreshFieldTakesPoint", 3, 1, "", "^.5", "0.5"},           // '.' starts a new number
    NumCase{"SetTextFiltersLikeTyping", 3, 1, "12a.34", "", "12.3"},  // message 1125
    NumCase{"SetTextLeavesFieldFresh", 3, 1, "12.3", "4", "4"},
    NumCase{"TwoDecimals", 2, 2, "", "9.99", "9.99"}),
    RowName<NumCase>);

TEST(NumEdit, SetNumberFormatsWithItsDecimalsAndLeavesTheFieldFresh)
{
    NumEdit edit;
    edit.SetFormat(3, 1);
    QDialog dialog;
    auto *field = new NumEdit(&dialog);
    SetControlId(field, 1007);
    // 65.25 is exact in binary, so it is a true half; printf-style formatting commonly rounds it
    // to the even digit and would give 65.2.
    EXPECT_EQ(SetNumberCtrl(&dialog, 1007, 65.25, 1), 1);
    EXPECT_EQ(field->text(), QStringLiteral("65.3"));  // halves round up on every platform
    EXPECT_TRUE(field->IsFresh());
    // Three decimals are refused, and so is an id that no control in the dialog has. Both return
    // 0.
    EXPECT_EQ(SetNumberCtrl(&dialog, 1007, 3.0, 3), 0);
    EXPECT_EQ(SetNumberCtrl(&dialog, 999, 3.0, 0), 0);
    EXPECT_EQ(SetNumberCtrl(field, 1234.567, 2), 1);
    EXPECT_EQ(field->text(), QStringLiteral("1234.57"));
    EXPECT_EQ(field->cursorPosition(), field->text().size());
}

TEST(NumEdit, PasteGoesThroughTheCharacterRules)
{
    NumEdit edit;
    edit.SetFormat(3, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("x12.34kg"));
    // The pasted text is filtered one character at a time: x is dropped, 12.3 is taken, and the 4
    // is refused as a second decimal, as are the letters after it.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12.3"));
}

// ---------------------------------------------------------------- TimeEdit

struct TimeCase {
    const char *name;
    int start;  // minutes set through message 1124
    const char *keys;
    const char *expected;
    // Index of the current digit after the last key, from 0 for the tens of hours to 3 for the
    // units of minutes. The colon is not counted.
    int position;
};

class TimeEditRules : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeEditRules, TypesDigitByDigit)
{
    const TimeCase &c = GetParam();
    TimeEdit edit;
    // Also puts the position at the tens of hours, where the first key of each row applies.
    edit.SetMinutes(c.start);
    Type(&edit, QString::fromLatin1(c.keys));
    EXPECT_EQ(edit.text().toStdString(), c.expected) << "keys " << c.keys;
    EXPECT_EQ(edit.Position(), c.position) << "keys " << c.keys;
}

// The position moves on after each accepted digit and stops at 3. In "097<<2" the 7 is refused as
// tens of minutes, two steps left lead to the first digit, and the 2 would make 29 hours, so the
// units fall to 0: 20:00. At position 3, Backspace depends on whether the last digit was typed:
// "1235\b" clears only the 5 and stays at 3, while "123\b" clears the 3 and goes back to 2.
INSTANTIATE_TEST_SUITE_P(Table, TimeEditRules, ::testing::Values(
    TimeCase{"FullTime", 0, "2359", "23:59", 3},
    TimeCase{"NoThirdTenOfHours", 0, "3", "00:00", 0},
    TimeCase{"NoFiveAfterTwo", 0, "25", "20:00", 1},  // for the units of the hours
    TimeCase{"MidnightAs2400", 0, "2400", "24:00", 3},
    TimeCase{"NothingBeyond2400", 0, "243", "24:00", 2},
    TimeCase{"HoursOf24ZeroTheMinutes", 90, "24", "24:00", 2},
    TimeCase{"HoursAbove24DropTheirUnits", 0, "097<<2", "20:00", 1},
    TimeCase{"SingleZero", 0, "0", "00:00", 1},
    TimeCase{"OtherCharactersRefused", 0, "12a:6", "12:00", 2},
    TimeCase{"NoSixthTenOfMinutes", 0, "1260", "12:00", 3},
    TimeCase{"LastDigitStays", 0, "12345", "12:35", 3},  // in place, over the one before
    TimeCase{"BackspaceZeroesTheDigitBefore", 0, "123\b", "12:00", 2},
    TimeCase{"BackspaceTakesBackTheLastDigit", 0, "1235\b", "12:30", 3},
    TimeCase{"BackspaceTwiceAfterTheLastDigit", 0, "1235\b\b", "12:00", 2},
    TimeCase{"BackspaceAtTheStartDoesNothing", 754, "\b", "12:34", 0},
    TimeCase{"ColonTypedIsPassedOver", 0, "06:30", "06:30", 3},
    TimeCase{"HomeGoesBackToTheTensOfHours", 754, "15{0", "05:34", 1},
    TimeCase{"EndGoesToTheUnitsOfMinutes", 754, "}9", "12:39", 3},
    TimeCase{"SelectAllStartsOver", 754, "15*0630", "06:30", 3},
    TimeCase{"DeleteResets", 754, "~", "00:00", 0},
    TimeCase{"LeftGoesBackOverTheColon", 0, "1234<<7", "17:34", 2}),
    RowName<TimeCase>);

TEST(TimeEdit, ValuesAboveADayShowAsMidnightAndReadBackAsMinutes)
{
    TimeEdit edit;
    edit.SetMinutes(1500);
    EXPECT_EQ(edit.text(), QStringLiteral("24:00"));
    // The value is read back from the 24:00 on show, so the 1500 passed in is not kept.
    EXPECT_EQ(edit.Minutes(), 1440);
    edit.SetMinutes(754);
    EXPECT_EQ(edit.text(), QStringLiteral("12:34"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("12:34"));
    EXPECT_EQ(edit.Minutes(), 754);
}

// A point three quarters across the character at index of the field's text.
QPoint OnCharacter(QLineEdit &edit, int index)
{
    const int y = edit.height() / 2;
    int x = 0;
    // cursorPositionAt gives the nearest caret place, which changes from index to index + 1
    // halfway across the character. The scan stops there and the result is one pixel further
    // right; the width bounds the loop.
    while (x < edit.width() && edit.cursorPositionAt(QPoint(x, y)) <= index)
        ++x;  // the middle of the character, where the nearest caret place moves on
    return {x + 1, y};
}

// A click puts the position on the digit under the pointer, and typing goes on from there.
TEST(TimeEdit, TypingGoesOnFromTheClickedDigit)
{
    struct Case
    {
        const char *what;
        int character;
        const char *keys;
        const char *expected;
    } const cases[] = {
        {"tens of hours", 0, "0630", "06:30"},
        {"units of hours", 1, "6", "06:00"},
        {"the colon", 2, "45", "07:45"},
        {"tens of minutes", 3, "45", "07:45"},
        {"units of minutes", 4, "5", "07:05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TimeEdit edit;
        // Sized before the click point is measured, because the point depends on the field's width
        // and height.
        edit.resize(120, 24);
        // 420 minutes show as 07:00. A click on the colon counts as the tens of minutes, which is
        // why 45 typed there gives 07:45.
        edit.SetMinutes(420);
        QTest::mouseClick(&edit, Qt::LeftButton, {}, OnCharacter(edit, c.character));
        Type(&edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(edit.text().toStdString(), c.expected);
    }
}

TEST(TimeEdit, GainingTheFocusStartsAtTheTensOfHoursAndClickSelectsTheDigit)
{
    TimeEdit edit;
    edit.resize(120, 24);
    edit.SetMinutes(754);
    Type(&edit, QStringLiteral("1"));
    // Typing 1 over the 1 of 12:34 changed no text but moved the position on to 1; the focus must
    // bring it back to 0 and select that digit.
    GainFocus(&edit);
    EXPECT_EQ(edit.Position(), 0);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("1"));
    // A click at the very end selects the units of minutes.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 4, edit.height() / 2));
    EXPECT_EQ(edit.Position(), 3);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("4"));
}

// ---------------------------------------------------------------- key forwarding

class FieldDialog : public QDialog, public FieldKeyHandler
{
public:
    FieldDialog()
    {
        auto *layout = new QVBoxLayout(this);
        // The order matters: tests use these indexes, and the casts rely on the combo box being
        // field 3 and the button field 4.
        for (QWidget *field : std::initializer_list<QWidget *>{new StrEdit, new NumEdit, new TimeEdit, new ComboBox2, new Button2(QStringLiteral("OK"))}) {
            layout->addWidget(field);
            fields.append(field);
        }
        static_cast<ComboBox2 *>(fields[3])->addItems({QStringLiteral("朝食"), QStringLiteral("昼食")});
    }
    // Each forwarded key is recorded before the focus moves, so the list shows which keys reached
    // the dialog, whether or not they moved anything.
    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers) override
    {
        keys.append(key);
        MoveFieldFocus(fields, field, key);
    }
    QList<QWidget *> fields;
    QList<int> keys;
};

TEST(FieldKeys, EveryFieldHandsItsKeysToTheDialogWhichMovesTheFocus)
{
    FieldDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Without an active window there is no focus widget, and the loop below would read null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.fields[0]->setFocus();
    for (int i = 0; i < 4; ++i) {
        QWidget *field = QApplication::focusWidget();
        ASSERT_EQ(field, dialog.fields[i]);
        // Return moves on from fields 0, 2 and 3, and Down from the number field, so four keys
        // lead from field 0 to the button.
        QTest::keyClick(field, i == 1 ? Qt::Key_Down : Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), dialog.fields[4]);
    // Arrows on the button reach the dialog too; up goes back to the combo box, where the
    // arrows choose the entry as in every closed combo box.
    QTest::keyClick(dialog.fields[4], Qt::Key_Up);
    auto *combo = static_cast<ComboBox2 *>(dialog.fields[3]);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // Four keys from the loop and the Up on the button. The two arrows pressed in the combo box
    // chose entries and were not passed on.
    EXPECT_EQ(dialog.keys.size(), 5);
    EXPECT_TRUE(dialog.isVisible()) << "Enter must not end the dialog";
}

// Enter presses the button that has the focus, default button or not.
TEST(FieldKeys, EnterPressesTheFocusedButton)
{
    FieldDialog dialog;
    auto *button = static_cast<Button2 *>(dialog.fields[4]);
    // Turns off Qt's own handling of Enter for dialog buttons, so the press must come from the
    // button class itself.
    button->setAutoDefault(false);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    // A disabled button must ignore the key, so the count stays at 1.
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
}

TEST(FieldKeys, KeysStayInTheFieldsOwnWindow)
{
    FieldDialog owner;
    // Although it is a child of the owner, a QDialog is a window of its own. The field's window is
    // therefore this plain dialog, which handles no field keys, and the search must not go on to
    // the owner.
    QDialog plain(&owner);
    auto *field = new NumEdit(&plain);
    EXPECT_FALSE(ForwardFieldKey(field, Qt::Key_Return, Qt::NoModifier));
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_TRUE(owner.keys.isEmpty());
    EXPECT_TRUE(ForwardFieldKey(owner.fields[1], Qt::Key_Up, Qt::NoModifier));
}

TEST(StrEdit, RefusesTextBeyondItsByteLimitOrOutsideCodePage932)
{
    StrEdit edit;
    // Bytes are counted in code page 932: ab takes 2 and the two kanji 2 each, which fills the 6
    // exactly. One more letter would make 7 and is refused.
    edit.SetByteLimit(6);
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    edit.insert(QStringLiteral("体重"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab体重"));
    edit.insert(QStringLiteral("c"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab体重"));
    StrEdit other;
    // The emoji has no code in page 932. The whole insertion is refused, so the a does not get in
    // either.
    other.insert(QStringLiteral("a😀"));
    EXPECT_EQ(other.text(), QString());
}

// ---------------------------------------------------------------- input method

TEST(InputMethod, TextFieldsAskForHiraganaAndNumberFieldsKeepItOff)
{
    StrEdit memo;
    SetImeMode(&memo, IME_MODE_ROMAN);  // the user had switched to direct input
    PrepareJapaneseInput(&memo);
    EXPECT_EQ(GetImeOpen(&memo), 1);
    // The roman bit the user had set is kept and the hiragana and double-byte bits are added to
    // it.
    EXPECT_EQ(GetImeMode(&memo), IME_MODE_ROMAN | IME_MODE_HIRAGANA | IME_MODE_DBCSCHAR);
    EXPECT_FALSE(memo.inputMethodHints() & Qt::ImhPreferLatin);

    NumEdit weight;
    TimeEdit time;
    // Number and time fields start with the input method closed, without any call. It can still be
    // opened by hand, as the lines below do.
    EXPECT_EQ(GetImeOpen(&weight), 0);
    EXPECT_EQ(GetImeOpen(&time), 0);
    EXPECT_EQ(GetImeMode(&weight) & IME_MODE_HIRAGANA, 0);
    EXPECT_EQ(OpenIme(&weight), 1);
    EXPECT_EQ(CloseIme(&weight), 1);
    EXPECT_EQ(GetImeOpen(&weight), 0);
    // Without a widget the queries answer -1, which differs from the valid 0 for closed, while the
    // setter reports failure with 0.
    EXPECT_EQ(GetImeOpen(nullptr), -1);
    EXPECT_EQ(GetImeMode(nullptr), -1);
    EXPECT_EQ(SetImeMode(nullptr, 0), 0);
}

TEST(WindowClasses, TheFieldClassesAreCreatedByTheirNames)
{
    EXPECT_EQ(RegisterWindowsStandardClass(), 1);
    for (const char *name : {"StrEdit", "NumEdit", "TimeEdit", "ComboBox2", "Button2", "WLCalendar", "TAKKU", "BmpButton2DLL"}) {
        // With no parent given, nothing else owns the control, so the pointer deletes it at the
        // end of each pass.
        std::unique_ptr<QWidget> control(CreateControl(QString::fromLatin1(name), nullptr));
        ASSERT_TRUE(control) << name;
        // The name comes from the meta-object, so a class that lacks Q_OBJECT would report its
        // base class and fail here.
        EXPECT_STREQ(control->metaObject()->className(), name);
    }
    EXPECT_EQ(CreateControl(QStringLiteral("NoSuchClass"), nullptr), nullptr);
    // The name is already taken by the standard classes, so registering it again gives 0. A new
    // name gives a number from 0xC000 up, the range Windows uses for atoms made from strings.
    EXPECT_EQ(SetWindowClass(QStringLiteral("NumEdit"), [](QWidget *p) { return new QWidget(p); }), 0);
    EXPECT_GE(SetWindowClass(QStringLiteral("TestPlainWindow"), [](QWidget *p) { return new QWidget(p); }), 0xC000);
}

} // namespace
