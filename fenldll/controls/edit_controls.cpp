/*
 * Key handling, input rules and input method switching for a dialog's fields. A field's
 * keyPressEvent passes the key up the parent chain with ForwardFieldKey, and a dialog can answer
 * by calling MoveFieldFocus; ComboBox2 and Button2 hold back the keys they use themselves. Number
 * and time fields then send typed, pasted and committed characters one by one through their
 * TypeCharacter, which either rewrites the text or refuses the character. What a character does
 * there depends on state kept beside the text: m_fresh in NumEdit, m_position and m_pastEnd in
 * TimeEdit. RegisterWindowsStandardClass makes the controls available by class name.
 */
#include "controls/edit_controls.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>

#include "controls/control_classes.h"
#include "platform/text.h"

FieldKeyHandler::~FieldKeyHandler() = default;

// The search starts at the parent, so a field is not asked about its own keys, and stops at the
// first handler found. The window itself is still tested before the loop ends.
bool ForwardFieldKey(QWidget *field, int key, Qt::KeyboardModifiers modifiers)
{
    // The search ends at the field's own window: a dialog's keys never reach the window
    // that owns the dialog.
    for (QWidget *w = field ? field->parentWidget() : nullptr; w; w = w->parentWidget()) {
        // FieldKeyHandler is not a QWidget, so this casts across to another base of the same
        // object; that works because both classes are polymorphic.
        if (auto *handler = dynamic_cast<FieldKeyHandler *>(w)) {
            handler->FieldKeyPressed(field, key, modifiers);
            return true;
        }
        if (w->isWindow())
            break;
    }
    return false;
}

bool MoveFieldFocus(const QList<QWidget *> &order, QWidget *field, int key)
{
    int step = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        step = 1;
    else if (key == Qt::Key_Up)
        step = -1;
    const qsizetype at = order.indexOf(field);
    if (step == 0 || at < 0)
        return false;
    // Null, disabled, hidden and unfocusable entries are stepped over. The walk does not wrap:
    // Enter on the last usable field returns false and the focus stays.
    for (qsizetype i = at + step; i >= 0 && i < order.size(); i += step) {
        QWidget *next = order[i];
        if (next && next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus) {
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

namespace {

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Text that code page 932 cannot hold would be lost on saving; such input is refused,
// and so is text beyond the byte limit.
class Cp932Validator : public QValidator
{
public:
    Cp932Validator(StrEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &) const override
    {
        // A character without a code page 932 form does not survive the round trip, so comparing
        // the texts finds it. The limit counts bytes, not characters: with a limit of 4, two kana
        // of two bytes each fit and a third is refused.
        const std::string bytes = ToCp932(input);
        if (FromCp932(bytes) != input)
            return Invalid;
        if (m_edit->ByteLimit() > 0 && int(bytes.size()) > m_edit->ByteLimit())
            return Invalid;
        return Acceptable;
    }

private:
    StrEdit *m_edit;
};

} // namespace

// ---------------------------------------------------------------- StrEdit

StrEdit::StrEdit(QWidget *parent) : QLineEdit(parent)
{
    // The edit is the validator's parent and deletes it, so the validator can hold a plain pointer
    // back.
    setValidator(new Cp932Validator(this));
}

void StrEdit::SetByteLimit(int bytes)
{
    // A negative count becomes 0, no limit. The validator reads the value at each check; text
    // already in the field is not cut here.
    m_byteLimit = std::max(0, bytes);
}

void StrEdit::keyPressEvent(QKeyEvent *event)
{
    ForwardFieldKey(this, event->key(), event->modifiers());
    const int key = event->key();
    // The dialog has already had these keys. Passed on to QLineEdit, Enter would emit
    // returnPressed and could go on to the dialog's default button.
    if (key == Qt::Key_Up || key == Qt::Key_Down || IsEnter(key)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void StrEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
}

// ---------------------------------------------------------------- DigitEdit

DigitEdit::DigitEdit(Qt::InputMethodHints hints, QWidget *parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(hints | Qt::ImhNoPredictiveText);
    // The context menu and dropped text would change the content without passing through
    // TypeCharacter.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
}

// Refused characters are dropped one at a time and the rest still count: a fresh NumEdit with 3
// integer digits and 1 decimal turns a pasted "1,234.5" into "123.5". The result is true for a
// paste even if nothing was taken, so the caller stops there.
bool DigitEdit::PasteThroughRules(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Paste))
        return false;
    for (QChar c : QGuiApplication::clipboard()->text())
        TypeCharacter(c);
    return true;
}

void DigitEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text counts; text still being composed is ignored and not shown, because the
    // base class is not called.
    for (QChar c : event->commitString())
        TypeCharacter(c);
    event->accept();
}

void DigitEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QLineEdit would select a word here; the subclass's own press handling runs instead.
    mousePressEvent(event);
}

void DigitEdit::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void DigitEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // On platforms with a primary selection, QLineEdit pastes on a middle-button release, which
    // would go around the rules.
    event->accept();
}

// ---------------------------------------------------------------- NumEdit

// The caret cannot be moved, so the mouse only gives the focus.
NumEdit::NumEdit(QWidget *parent) : DigitEdit(Qt::ImhFormattedNumbersOnly, parent) {}

// The limits act only on characters typed later; the present text stays. With 0 decimals the point
// is refused.
void NumEdit::SetFormat(int integerDigits, int decimalDigits)
{
    m_integerDigits = std::max(0, integerDigits);
    m_decimalDigits = std::max(0, decimalDigits);
}

void NumEdit::SetNumberText(const QString &text)
{
    clear();
    m_fresh = false;
    for (QChar c : text)
        TypeCharacter(c);
    // Set again after the loop because each accepted character clears it; the next typed character
    // then replaces the number.
    m_fresh = true;
}

bool NumEdit::SetNumber(double value, int decimals)
{
    if (decimals < 0 || decimals > 2)
        return false;
    // Written directly, so the digit limits of SetFormat are not applied: 12.5 with 2 decimals
    // gives "12.50" whatever the format.
    setText(QString::asprintf("%.*f", decimals, value));
    end(false);
    m_fresh = true;
    return true;
}

// Works on a copy of the text, so a refused character leaves content, selection and m_fresh
// untouched. With 2 integer digits and 1 decimal, "12" refuses a 3, takes the point and a 5 to
// become "12.5", then refuses further digits.
bool NumEdit::TypeCharacter(QChar c)
{
    const bool digit = IsAsciiDigit(c);
    if (!digit && c != u'.')
        return false;
    if (c == u'.' && m_decimalDigits == 0)
        return false;
    // What the standard edit would type over: a selection (the whole text after the
    // field was entered with the keyboard) goes away first.
    QString current = text();
    if (hasSelectedText())
        current.remove(selectionStart(), selectedText().size());
    if (m_fresh)
        current.clear();
    const qsizetype point = current.indexOf(u'.');
    if (digit) {
        // A lone zero gives way to the digit, so 0 then 5 reads "5", not "05".
        if (current == QLatin1String("0"))
            current.clear();
        if (point < 0) {
            const auto digits = std::count_if(current.begin(), current.end(), IsAsciiDigit);
            if (digits >= m_integerDigits)
                return false;
        } else if (current.size() - point - 1 >= m_decimalDigits) {
            return false;
        }
    } else {
        if (point >= 0)
            return false;
        // A point typed first becomes "0.", so the text does not begin with a point.
        if (current.isEmpty())
            current = QStringLiteral("0");
    }
    m_fresh = false;
    setText(current + c);
    end(false);
    return true;
}

void NumEdit::keyPressEvent(QKeyEvent *event)
{
    ForwardFieldKey(this, event->key(), event->modifiers());
    event->accept();
    const int key = event->key();
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Delete:
        clear();
        return;
    case Qt::Key_Backspace:
        // Without this, the digit typed after a Backspace would wipe what is left instead of
        // extending it.
        m_fresh = false;
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (PasteThroughRules(event))
        return;
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) || key == Qt::Key_Escape ||
        key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Every other character goes through the rules; keys without text do nothing.
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isPrint())
        TypeCharacter(typed[0]);
}

void NumEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from another window also counts as gaining the focus, so typing then starts a
    // new number too.
    m_fresh = true;
}

void NumEdit::mousePressEvent(QMouseEvent *event)
{
    // A click in a field that already has the focus causes no focusInEvent, so m_fresh stays as it
    // was and a number half typed can be continued.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}


// ---------------------------------------------------------------- TimeEdit

namespace {

// Character index of a digit position: the colon sits between positions 1 and 2.
int CharIndex(int position)
{
    // Positions 0, 1, 2, 3 give characters 0, 1, 3, 4.
    return position < 2 ? position : position + 1;
}

// Text shorter than five characters counts as 0, and so does a character that is not a digit. The
// result is not capped: "06:30" gives 390 and "29:30" gives 1770, which lets TypeCharacter notice
// a time past 24:00.
int TimeValue(const QString &text)
{
    if (text.size() < 5)
        return 0;
    const auto digit = [&](int i) { return text[i].digitValue() < 0 ? 0 : text[i].digitValue(); };
    return (digit(0) * 10 + digit(1)) * 60 + digit(3) * 10 + digit(4);
}

} // namespace

TimeEdit::TimeEdit(QWidget *parent) : DigitEdit(Qt::ImhTime | Qt::ImhPreferNumbers, parent)
{
    setMaxLength(5);
    setText(QStringLiteral("00:00"));
    SetPosition(0);
}

void TimeEdit::SetMinutes(int minutes)
{
    // Negative values become 0; the top value 1440 shows as "24:00".
    minutes = std::clamp(minutes, 0, 1440);
    setText(QString::asprintf("%02d:%02d", minutes / 60, minutes % 60));
    selectAll();
    // Set directly, because SetPosition would shrink the selection from the whole text to one
    // digit.
    m_position = 0;
    m_pastEnd = false;
}

int TimeEdit::Minutes() const
{
    return TimeValue(text()) & 0xFFFF;
}

void TimeEdit::SetPosition(int position)
{
    m_position = std::clamp(position, 0, 3);
    // Callers that need m_pastEnd must set it after this call.
    m_pastEnd = false;
    setSelection(CharIndex(m_position), 1);
}

// Overwrites the digit at m_position and moves one place on, so the text keeps its length. A
// refused digit changes neither text nor position.
bool TimeEdit::TypeCharacter(QChar c)
{
    // "06:30" may be typed as it is shown: the colon is passed over.
    if (c == u':')
        return true;
    if (!IsAsciiDigit(c))
        return false;
    QString value = text();
    if (value.size() != 5)
        value = QStringLiteral("00:00");
    // Limits by place: tens of hours up to 2, units of hours up to 4 once the tens are 2, tens of
    // minutes up to 5.
    switch (m_position) {
    case 0:
        if (c > u'2')
            return false;
        break;
    case 1:
        if (value[0] == u'2' && c >= u'5')
            return false;
        break;
    case 2:
        if (c > u'5')
            return false;
        break;
    default:
        break;
    }
    value[CharIndex(m_position)] = c;
    // The time never passes 24:00: new hours above 24 drop their units, hours of 24 take
    // the minutes to 00, and minutes are refused while the hours are 24.
    if (TimeValue(value) > 1440) {
        if (m_position >= 2)
            return false;
        if (value.left(2).toInt() > 24)
            value[1] = u'0';
        if (TimeValue(value) > 1440)
            value.replace(3, 2, QStringLiteral("00"));
    }
    setText(value);
    // Noted before SetPosition, which changes m_position and clears m_pastEnd. The position stays
    // at 3 after the last digit, so another digit overwrites the units again.
    const bool last = m_position == 3;
    SetPosition(std::min(m_position + 1, 3));
    m_pastEnd = last;
    return true;
}

void TimeEdit::TakeBackDigit()
{
    // The digit typed last goes back to 0: after the units of minutes that is the digit
    // shown, otherwise the one before it.
    const int position = m_pastEnd ? 3 : m_position - 1;
    if (position < 0)
        return;
    QString value = text();
    if (value.size() != 5)
        value = QStringLiteral("00:00");
    value[CharIndex(position)] = u'0';
    setText(value);
    SetPosition(position);
}

void TimeEdit::keyPressEvent(QKeyEvent *event)
{
    ForwardFieldKey(this, event->key(), event->modifiers());
    event->accept();
    const int key = event->key();
    if (event->matches(QKeySequence::SelectAll)) {
        // Typing starts over at the tens of hours, as after the time was set.
        selectAll();
        m_position = 0;
        m_pastEnd = false;
        return;
    }
    // The keys that just return have already gone to the dialog and have no effect on the time.
    switch (key) {
    case Qt::Key_Backspace:
        TakeBackDigit();
        return;
    case Qt::Key_Home:
        SetPosition(0);
        return;
    case Qt::Key_End:
        SetPosition(3);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Delete:
        setText(QStringLiteral("00:00"));
        SetPosition(0);
        return;
    case Qt::Key_Left:
        SetPosition(std::max(m_position - 1, 0));
        return;
    case Qt::Key_Right:
        SetPosition(std::min(m_position + 1, 3));
        return;
    default:
        break;
    }
    if (PasteThroughRules(event))
        return;
    if (event->matches(QKeySequence::Copy) || key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Nothing else may change the text: it always keeps its "HH:MM" form.
    const QString typed = event->text();
    // Shortcuts with Ctrl, Alt or Meta are dropped here, so they cannot enter a digit.
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        TypeCharacter(typed[0]);
}

void TimeEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Comes after the base class, which may select the whole text; the selection must mark the
    // tens of hours, where typing begins.
    SetPosition(0);
}

void TimeEdit::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // The character under the pointer: the one that begins at the nearest caret place when
    // the click is right of that place, else the one before. Characters 0 and 1 are the hour
    // digits; the colon and the digit after it select the tens of minutes, the last
    // character and the end the units.
    const QPoint at = event->position().toPoint();
    const int caret = std::clamp(cursorPositionAt(at), 0, 5);
    setCursorPosition(caret);
    // The nearest caret place may lie on either side of the clicked character, so the pointer is
    // compared with the caret to pick the right one.
    const int character = std::clamp(at.x() < cursorRect().center().x() ? caret - 1 : caret, 0, 4);
    static const int kPositionOfCharacter[] = {0, 1, 2, 2, 3};
    SetPosition(kPositionOfCharacter[character]);
    event->accept();
}


// ---------------------------------------------------------------- ComboBox2, Button2

ComboBox2::ComboBox2(QWidget *parent) : QComboBox(parent) {}

void ComboBox2::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The arrows choose the entry as in any closed combo box; Enter moves on to the next field.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        QComboBox::keyPressEvent(event);
        return;
    }
    ForwardFieldKey(this, key, event->modifiers());
    if (IsEnter(key)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        update();
}

Button2::Button2(QWidget *parent) : QPushButton(parent) {}

Button2::Button2(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

void Button2::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter presses the focused button, as in every dialog, whether it is the default or not.
    if (IsEnter(key)) {
        event->accept();
        if (!event->isAutoRepeat() && isEnabled())
            click();
        return;
    }
    ForwardFieldKey(this, key, event->modifiers());
    // QPushButton would move the focus itself on an arrow key, on top of any move the dialog has
    // made.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// ---------------------------------------------------------------- helpers

int SetNumberCtrl(QWidget *dialog, int controlId, double value, int decimals)
{
    // A missing control, or one that is not a line edit, arrives as null and gives 0.
    return SetNumberCtrl(qobject_cast<QLineEdit *>(FindControl(dialog, controlId)), value, decimals);
}

int SetNumberCtrl(QLineEdit *field, double value, int decimals)
{
    if (!field || decimals < 0 || decimals > 2)
        return 0;
    // A NumEdit goes through SetNumber so that its fresh flag is set along with the text.
    if (auto *number = qobject_cast<NumEdit *>(field))
        return number->SetNumber(value, decimals) ? 1 : 0;
    field->setText(QString::asprintf("%.*f", decimals, value));
    field->end(false);
    return 1;
}

// Names already known are skipped, so the call can be repeated. The chain stops at the first
// failure and returns 0, leaving the classes registered before it in place.
int RegisterWindowsStandardClass()
{
    const auto ensure = [](const char *name, ControlFactory factory) {
        return IsWindowClass(QString::fromLatin1(name)) || SetWindowClass(QString::fromLatin1(name), std::move(factory)) != 0;
    };
    return ensure("StrEdit", [](QWidget *parent) { return new StrEdit(parent); }) &&
                   ensure("NumEdit", [](QWidget *parent) { return new NumEdit(parent); }) &&
                   ensure("TimeEdit", [](QWidget *parent) { return new TimeEdit(parent); }) &&
                   ensure("Button2", [](QWidget *parent) { return new Button2(parent); }) &&
                   ensure("ComboBox2", [](QWidget *parent) { return new ComboBox2(parent); })
               ? 1
               : 0;
}

// ---------------------------------------------------------------- input method

namespace {

const char kImeModeProperty[] = "fenlImeMode";
constexpr Qt::InputMethodHints kLatinHints = Qt::ImhPreferLatin | Qt::ImhLatinOnly;

void InputMethodChanged(QWidget *field)
{
    // The input method serves the focused object, so a change to another field needs no notice
    // now.
    if (field->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

int SetImeOpen(QWidget *field, bool open)
{
    if (!field)
        return 0;
    field->setAttribute(Qt::WA_InputMethodEnabled, open);
    InputMethodChanged(field);
    return 1;
}

} // namespace

int OpenIme(QWidget *field)
{
    return SetImeOpen(field, true);
}

int CloseIme(QWidget *field)
{
    return SetImeOpen(field, false);
}

int GetImeOpen(QWidget *field)
{
    if (!field)
        return -1;
    return field->testAttribute(Qt::WA_InputMethodEnabled) ? 1 : 0;
}

int GetImeMode(QWidget *field)
{
    if (!field)
        return -1;
    // The mode last set is returned exactly, because the hints cannot hold all its bits; without
    // one, the mode is derived from the hints, where Latin, digit, number or time hints give
    // romaji alone.
    const QVariant stored = field->property(kImeModeProperty);
    if (stored.isValid())
        return stored.toInt();
    const Qt::InputMethodHints hints = field->inputMethodHints();
    if (hints & (kLatinHints | Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhTime))
        return IME_MODE_ROMAN;
    return IME_MODE_HIRAGANA | IME_MODE_DBCSCHAR | IME_MODE_ROMAN;
}

int SetImeMode(QWidget *field, int mode)
{
    if (!field)
        return 0;
    field->setProperty(kImeModeProperty, mode);
    Qt::InputMethodHints hints = field->inputMethodHints();
    // Either Japanese bit clears both Latin hints; with neither, only the preference is added,
    // which does not forbid other input.
    if (mode & (IME_MODE_HIRAGANA | IME_MODE_DBCSCHAR))
        hints &= ~kLatinHints;
    else
        hints |= Qt::ImhPreferLatin;
    field->setInputMethodHints(hints);
    InputMethodChanged(field);
    return 1;
}

void PrepareJapaneseInput(QWidget *field)
{
    if (!field)
        return;
    OpenIme(field);
    // Only the romaji bit of the old mode survives: 0x0020 becomes 0x0034, and 0 becomes 0x0014.
    SetImeMode(field, (GetImeMode(field) & IME_MODE_ROMAN) | IME_MODE_HIRAGANA | IME_MODE_DBCSCHAR);
    OpenIme(field);
}
