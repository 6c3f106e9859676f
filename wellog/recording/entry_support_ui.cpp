/*
 * Helpers that tie an entry dialog to the day record dialog above it. Several climb the parent
 * chain to find that dialog, and without one they fall back to the diary set's edited day, to a
 * message owner made on demand, or to doing nothing. The others build the button row and prepare
 * names, text and time fields.
 */
#include "wellog/recording/entry_support_ui.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "controls/edit_controls.h"
#include "controls/message_owner.h"
#include "wellog/recording/day_record_dialog.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/users/diary_set.h"

DayRecordDialog *EnclosingDayDialog(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<DayRecordDialog *>(w))
            return dialog;
    }
    return nullptr;
}

DayRecord &DayBeingEdited(QWidget *widget)
{
    DayRecordDialog *dialog = EnclosingDayDialog(widget);
    return dialog ? dialog->EditedDay() : Diary().EditedDay();
}

Owner *DayDialogOwner(QWidget *widget)
{
    DayRecordDialog *dialog = EnclosingDayDialog(widget);
    return dialog ? dialog->MessageOwner() : nullptr;
}

Owner *EntryMessageOwner(QWidget *dialog, std::unique_ptr<Owner> &fallback)
{
    if (Owner *owner = DayDialogOwner(dialog->parentWidget()))
        return owner;
    // Made on the first call without a day dialog and reused afterwards; the caller's pointer owns
    // it, so the returned owner must not be used beyond that pointer's life.
    if (!fallback)
        fallback = std::make_unique<MessageBoxOwner>(dialog);
    return fallback.get();
}

QHBoxLayout *MakeEntryButtons(QDialog *dialog, const QString &helpTopic, std::function<void()> enter,
                              int cancelResult)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    struct ButtonDef
    {
        const char *text, *name;
        std::function<void()> run;
    };
    const ButtonDef buttonDefs[] = {
        {"入力", "enter", std::move(enter)},
        {"ｷｬﾝｾﾙ", "cancel", [dialog, cancelResult] { dialog->done(cancelResult); }},
        {"ヘルプ", "help", [dialog, helpTopic] { ShowHelpTopic(dialog, helpTopic); }},
    };
    for (const ButtonDef &def : buttonDefs) {
        auto *button = new Button2(QString::fromUtf8(def.text), dialog);
        button->setObjectName(QLatin1String(def.name));
        // An auto-default button in a QDialog would be pressed by Return, which the entry dialogs
        // handle themselves.
        button->setAutoDefault(false);
        // The connection keeps its own copy of the handler, so the local array may go.
        QObject::connect(button, &QPushButton::clicked, dialog, def.run);
        row->addWidget(button);
    }
    return row;
}

void DayItemsChanged(QWidget *widget, int selectIndex)
{
    if (DayRecordDialog *dialog = EnclosingDayDialog(widget))
        dialog->ItemsChanged(selectIndex);
}

std::string TrimmedBytes(std::string text)
{
    // Cutting byte by byte cannot split a CP932 character, whose second byte is never 0x20; text
    // of spaces alone becomes empty.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

QString MascotName()
{
    const QString name = CharacterResourceName(Diary().Header().mascot);
    return name.isEmpty() ? QStringLiteral("POCO") : name;
}

void ShowMinutes(TimeEdit *field, int minutes)
{
    field->SetMinutes(minutes);
    if (!field->hasFocus())
        field->deselect();
}
