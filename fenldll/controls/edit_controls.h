#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPushButton>

#include "fenl_export.h"

// The field controls of the program's dialogs. Dialogs are filled in from the keyboard in
// a fixed order that the dialog itself decides: every field first hands each key press to
// its dialog (FieldKeyHandler) and then behaves like the standard control, with the
// restrictions of its class.

// Implemented by dialogs: told of every key pressed in one of their fields before the
// field handles it. Enter and the down arrow move to the next field, the up arrow back.
class FENL_EXPORT FieldKeyHandler
{
public:
    virtual ~FieldKeyHandler();
    virtual void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) = 0;
};

// Hands a key press of field to the nearest ancestor within its window that is a
// FieldKeyHandler: true when there was one.
FENL_EXPORT bool ForwardFieldKey(QWidget *field, int key, Qt::KeyboardModifiers modifiers);

// The usual reaction of a dialog: Enter and the down arrow focus the next enabled,
// visible field of order after field, the up arrow the previous one. True when the focus
// moved.
FENL_EXPORT bool MoveFieldFocus(const QList<QWidget *> &order, QWidget *field, int key);

// "StrEdit": a text field. The arrows and Enter are left to the dialog, gaining the focus
// selects the whole text, and only text that code page 932 can hold is taken (at most
// the byte limit, when one is set, counted in code page 932 bytes).
class FENL_EXPORT StrEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit StrEdit(QWidget *parent = nullptr);
    // 0 = no limit.
    void SetByteLimit(int bytes);
    int ByteLimit() const { return m_byteLimit; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_byteLimit = 0;
};

// The ground of the number and time fields: Latin digits with the input method off, no
// context menu and no dragging. Text arrives only through TypeCharacter, also when it is
// pasted or committed by an input method; a double click is a press.
class FENL_EXPORT DigitEdit : public QLineEdit
{
    Q_OBJECT
public:
    // One typed character through the rules of the field; true when it was taken.
    virtual bool TypeCharacter(QChar c) = 0;

protected:
    DigitEdit(Qt::InputMethodHints hints, QWidget *parent);
    // Feeds the clipboard's text through TypeCharacter when event is a paste.
    bool PasteThroughRules(QKeyEvent *event);
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// "NumEdit": a number with at most a given count of integer and decimal digits. The caret
// stays at the end; the first digit typed after the field gained the focus (or after its
// number was set) replaces the whole content.
class FENL_EXPORT NumEdit : public DigitEdit
{
    Q_OBJECT
public:
    explicit NumEdit(QWidget *parent = nullptr);

    // Message 1124: the digit limits.
    void SetFormat(int integerDigits, int decimalDigits);
    int IntegerDigits() const { return m_integerDigits; }
    int DecimalDigits() const { return m_decimalDigits; }
    // Message 1125: empties the field, types each character of text through the
    // character rules (invalid ones are dropped) and sets the fresh flag.
    void SetNumberText(const QString &text);
    // Writes value with 0, 1 or 2 decimals ("%.0lf" .. "%.2lf"), caret at the end, fresh
    // flag set. False for other decimals.
    bool SetNumber(double value, int decimals);

    bool IsFresh() const { return m_fresh; }
    bool TypeCharacter(QChar c) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_integerDigits = 0;
    int m_decimalDigits = 0;
    bool m_fresh = false;
};

// "TimeEdit": a time "HH:MM" typed digit by digit over four positions (tens and units of
// hours, tens and units of minutes); the colon is skipped and the selection always shows
// the digit to type next. A click selects the digit under the pointer, Home and End the
// first and last digit, Backspace takes the last typed digit back, Ctrl+A starts over.
// The time never passes 24:00.
class FENL_EXPORT TimeEdit : public DigitEdit
{
    Q_OBJECT
public:
    explicit TimeEdit(QWidget *parent = nullptr);

    // Message 1124: minutes (values above 1440 become 1440), whole text selected,
    // position 0.
    void SetMinutes(int minutes);
    // Message 1125: hours * 60 + minutes of the text.
    int Minutes() const;

    int Position() const { return m_position; }
    // One typed digit at the current position; true when it was taken.
    bool TypeCharacter(QChar c) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void SetPosition(int position);
    // Backspace: the digit typed last becomes 0 and is typed next.
    void TakeBackDigit();

    int m_position = 0;
    bool m_pastEnd = false;  // the units of minutes were just typed: the caret stands after them
};

// "ComboBox2": Enter goes to the dialog only (it moves the focus); the up and down arrows
// choose the entry, as in any closed combo box.
class FENL_EXPORT ComboBox2 : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox2(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// "Button2": a push button whose arrow keys reach the dialog; Enter and space press it.
class FENL_EXPORT Button2 : public QPushButton
{
    Q_OBJECT
public:
    explicit Button2(QWidget *parent = nullptr);
    explicit Button2(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// SetNumberCtrl: the number of a NumEdit (or any line edit) of a dialog, found by its
// control id or given directly. 1 done, 0 when decimals is not 0, 1 or 2 or there is no
// such field.
FENL_EXPORT int SetNumberCtrl(QWidget *dialog, int controlId, double value, int decimals);
FENL_EXPORT int SetNumberCtrl(QLineEdit *field, double value, int decimals);

// Input method of a field. The conversion-mode bits keep their established values; the
// window layer turns them into input method hints of the field.
enum ImeMode : int { IME_MODE_HIRAGANA = 0x0004, IME_MODE_DBCSCHAR = 0x0010, IME_MODE_ROMAN = 0x0020 };
// 1 done, 0 for no field.
FENL_EXPORT int OpenIme(QWidget *field);
FENL_EXPORT int CloseIme(QWidget *field);
// 1 open, 0 closed, -1 for no field.
FENL_EXPORT int GetImeOpen(QWidget *field);
// The conversion-mode bits, -1 for no field.
FENL_EXPORT int GetImeMode(QWidget *field);
// 1 done, 0 for no field.
FENL_EXPORT int SetImeMode(QWidget *field, int mode);
// What Japanese text fields do when they gain the focus: input method on, full-width
// hiragana, the user's romaji choice kept.
FENL_EXPORT void PrepareJapaneseInput(QWidget *field);
