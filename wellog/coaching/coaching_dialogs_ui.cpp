/*
 * Builds the coaching dialogs from the open diary: a day's evaluation, goal step changes, the end
 * of the diet, advice pages and the end of the program. RegisterCoachingDialogs ties each to a
 * template name, and its factories check the integer parameter where one is used. The constructors
 * compute the texts, lay out the fields with the shared helpers and connect the buttons to done()
 * with a result code; SoundEffectDialog stops the sound on that same path. Confirming the end
 * dialog runs OfferDietAdvice before it closes, which can open an advice page in turn. The diary
 * header is shared, and the flags for a shown diet end and an offered advice page are written
 * here.
 */
#include "wellog/coaching/coaching_dialogs_ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "controls/message_owner.h"
#include "controls/picture_controls.h"
#include "platform/clock.h"
#include "platform/owner.h"
#include "wellog/coaching/diet_events.h"
#include "wellog/resources/mascot_animation_widget.h"
#include "wellog/resources/program_switches.h"
#include "wellog/resources/sounds.h"
#include "wellog/users/diary_set.h"
#include "wellog/resources/dialog_names.h"

namespace {

// Read by the end dialog when the user confirms, so a non-null owner must still be alive then.
// Null makes OfferDietAdvice use message boxes.
Owner *g_coachingOwner = nullptr;

// A read-only value of a dialog: a sunken box that the program fills.
QLabel *ValueField(QWidget *parent, const char *name, const QString &text)
{
    auto *field = new QLabel(text, parent);
    field->setObjectName(QLatin1String(name));
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setTextInteractionFlags(Qt::NoTextInteraction);
    field->setMinimumWidth(220);
    return field;
}

QLabel *WrappedText(QWidget *parent, const char *name, const QString &text, int width)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With the width fixed, a longer text makes the label taller instead of widening the dialog.
    label->setFixedWidth(width);
    return label;
}

// Rows of a label and its value field from the top of a grid; gives the next free row.
struct ValueRow
{
    // The label is decoded as UTF-8 but the name as Latin-1, so Japanese text belongs only in the
    // label.
    const char *label, *name;
    QString text;
};
int AddValueRows(QGridLayout *grid, QWidget *parent, std::initializer_list<ValueRow> rows)
{
    int row = 0;
    for (const ValueRow &r : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.label), parent), row, 0);
        // The increment sits in the second call so that label and field share a row. Six rows fill
        // 0 to 5 and return 6, where the evaluation dialog puts its comment.
        grid->addWidget(ValueField(parent, r.name, r.text), row++, 1);
    }
    return row;
}

// A picture by name, at its own size when the picture store knows it.
BmpDraw *PictureField(QWidget *parent, const QString &picture, const char *name)
{
    auto *field = new BmpDraw(picture, parent);
    field->setObjectName(QLatin1String(name));
    // Without a valid size hint the field keeps no fixed size and the layout decides.
    if (field->sizeHint().isValid())
        field->setFixedSize(field->sizeHint());
    return field;
}

Button2 *DialogButton(QWidget *parent, const char *text, const char *name)
{
    auto *button = new Button2(QString::fromUtf8(text), parent);
    button->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. Turned off, Enter goes to the one button a dialog marks with
    // setDefault.
    button->setAutoDefault(false);
    return button;
}

// The button row at the bottom right.
QHBoxLayout *ButtonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    return row;
}

// The one-point advice: the character's advice picture beside the next tip.
QGroupBox *AdviceBox(QWidget *parent, const QString &mascot)
{
    auto *box = new QGroupBox(QStringLiteral("ワンポイントアドバイス"), parent);
    box->setObjectName(QStringLiteral("adviceBox"));
    auto *row = new QHBoxLayout(box);
    auto *picture = PictureField(box, QStringLiteral("IDB_%1_A_1").arg(mascot), "advicePicture");
    row->addWidget(picture, 0, Qt::AlignTop);
    auto *advice = WrappedText(box, "advice", ShowOnePointAdvice(), 300);
    // setFixedSize in PictureField also set the picture's minimum height, so a short tip still
    // gets a label as tall as the picture beside it.
    advice->setMinimumHeight(picture->minimumHeight());
    row->addWidget(advice, 1);
    return box;
}

QString OpenMascot()
{
    return MascotResourceName(Diary().Header().mascot);
}

// Computed on each call instead of being kept, so a dialog shows the step for the diary as it
// stands when it opens.
int CurrentGoalStep()
{
    return ComputeGoalStep(Diary().Header(), Diary().Days(), CurrentProgress());
}

} // namespace

// QDialog's accept and reject both end in done, and Escape and the window's close box lead to
// reject, so this one override covers every button and shortcut. A subclass that overrides done
// must call this version or the sound plays on.
void SoundEffectDialog::done(int result)
{
    StopSoundEffect();
    QDialog::done(result);
}

// ---- IDD_HANTEI ----

EvaluationDialog::EvaluationDialog(QWidget *parent, int dayIndex) : SoundEffectDialog(parent)
{
    setObjectName(dialog_name::IDD_HANTEI);
    setWindowTitle(QStringLiteral("一日の評価"));
    const DiaryHeader &header = Diary().Header();
    // at() throws for an index outside the diary, and a negative one turns into a huge std::size_t
    // and throws as well. The registered factory checks the range beforehand; code that constructs
    // the dialog directly has to do so itself.
    m_evaluation = EvaluateDay(header, Diary().Days().at(std::size_t(dayIndex)), ProgramSwitches().StepsAsExercise(),
                               RandomDigit());
    const DayEvaluation &e = m_evaluation;
    const bool evaluated = e.level != kNoEvaluation;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    auto *grid = new QGridLayout;
    top->addLayout(grid);
    const int row = AddValueRows(grid, this,
                                 {{"日　付", "date", e.date},
                                  {"評　価", "verdict", evaluated ? e.verdict : QStringLiteral("---")},
                                  {"達成率", "achievement", evaluated ? e.achievement : QStringLiteral("---")},
                                  {"食　事", "meals", e.meals},
                                  {"運　動", "exercise", e.exercise},
                                  {"睡　眠", "sleep", e.sleep}});
    grid->addWidget(WrappedText(this, "comment", e.comment, 320), row, 0, 1, 2);
    // Keeps room for two lines of text, so a short or empty comment doesn't collapse the row.
    grid->setRowMinimumHeight(row, 2 * fontMetrics().height());

    // The character reacts to the level; a day without a level keeps the place empty.
    const QSize pictureSize(140, 140);
    if (evaluated) {
        // The animation number is one above the level, so level 2 asks for number 3. The check
        // above keeps kNoEvaluation out of this sum.
        auto *animation = new HANTEIPOCO(OpenMascot(), e.level + 1, this);
        animation->setFixedSize(pictureSize);
        top->addWidget(animation, 0, Qt::AlignTop);
    } else {
        // As wide as the animation, so the dialog keeps its proportions without one.
        top->addSpacing(pictureSize.width());
    }

    layout->addWidget(AdviceBox(this, OpenMascot()));
    auto *close = DialogButton(this, "閉じる", "close");
    close->setDefault(true);
    // The result 0 equals QDialog::Rejected, so callers can't tell this button from Escape.
    connect(close, &QPushButton::clicked, this, [this] { done(0); });
    layout->addLayout(ButtonRow({close}));
    // Ties the dialog to its layout's size hint: the user can't resize it, and it follows its
    // content if that grows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (evaluated)
        PlaySoundEffect(e.sound);
}

// ---- IDD_WLEND ----

EndDialog::EndDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(dialog_name::IDD_WLEND);
    setWindowTitle(QStringLiteral("ウェルログの終了"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    auto *animation = new ENDPOCO(OpenMascot(), this);
    // Fixed only for a valid hint; setting an invalid size would ask for negative dimensions.
    if (animation->sizeHint().isValid())
        animation->setFixedSize(animation->sizeHint());
    top->addWidget(animation, 0, Qt::AlignTop);
    auto *text = new QLabel(QStringLiteral("おつかれさまです。\nウェルログを終了します。"), this);
    text->setObjectName(QStringLiteral("text"));
    top->addWidget(text, 1, Qt::AlignVCenter);
    layout->addWidget(AdviceBox(this, OpenMascot()));

    auto *quit = DialogButton(this, "終了", "quit");
    auto *cancel = DialogButton(this, "ｷｬﾝｾﾙ", "cancel");
    quit->setDefault(true);
    // The advice comes before done, so the end dialog is still there to serve as the owner of the
    // message boxes. The result is Yes whatever the user answers to the offer; from here on the
    // end can't be cancelled.
    connect(quit, &QPushButton::clicked, this, [this] {
        OfferDietAdvice(this, g_coachingOwner);
        done(int(MsgResult::Yes));
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(int(MsgResult::No)); });
    layout->addLayout(ButtonRow({quit, cancel}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// QDialog's own reject would end with 0, which is neither Yes (6) nor No (7), so a caller
// comparing with those values would get an answer it doesn't know.
void EndDialog::reject()
{
    // Closing the window is not a decision to quit.
    done(int(MsgResult::No));
}

// ---- IDD_DIET_STEPUP ----

StepDialog::StepDialog(QWidget *parent, StepDialogMode mode) : SoundEffectDialog(parent)
{
    setObjectName(dialog_name::IDD_DIET_STEPUP);
    // The mode says what kind of change happened, while the step is the one the diary has now, so
    // the diary must already be in its new state when this dialog opens.
    const StepDialogTexts texts = StepDialogContent(mode, CurrentGoalStep(), Diary().Header());
    setWindowTitle(texts.title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PictureField(this, texts.picture, "picture"), 0, Qt::AlignHCenter);
    for (const auto &[name, text] : {std::pair{"firstLine", texts.firstLine}, std::pair{"secondLine", texts.secondLine}}) {
        auto *line = new QLabel(text, this);
        line->setObjectName(QLatin1String(name));
        line->setAlignment(Qt::AlignCenter);
        line->setMinimumWidth(300);
        // Only the first line becomes a headline, picked by its object name: renaming it in the
        // list above without changing this test loses the bold face. A 10-point font grows to 12.
        if (line->objectName() == QLatin1String("firstLine")) {
            QFont headline = line->font();
            headline.setBold(true);
            headline.setPointSizeF(headline.pointSizeF() * 1.2);
            line->setFont(headline);
        }
        layout->addWidget(line);
    }
    auto *close = DialogButton(this, "閉じる", "close");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { done(0); });
    // Stretches on both sides centre the button, unlike ButtonRow, which pushes its buttons to the
    // right.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close);
    row->addStretch(1);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PlaySoundEffect(texts.sound);
}

// ---- IDD_GOAL_DIET ----

DietEndDialog::DietEndDialog(QWidget *parent) : SoundEffectDialog(parent)
{
    setObjectName(dialog_name::IDD_GOAL_DIET);
    setWindowTitle(QStringLiteral("ダイエット期間を終了しました。"));
    const DietEndTexts texts = DietEndContent(CurrentGoalStep(), Diary().Header(), CurrentProgress());
    PlaySoundEffect(texts.sound);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PictureField(this, QStringLiteral("IDB_GOAL_DIET"), "header"), 0, Qt::AlignHCenter);

    auto *middle = new QHBoxLayout;
    layout->addLayout(middle);
    middle->addWidget(PictureField(this, texts.picture, "character"), 0, Qt::AlignTop);

    auto *result = new QGroupBox(QStringLiteral("結果"), this);
    result->setObjectName(QStringLiteral("result"));
    auto *grid = new QGridLayout(result);
    const int row = AddValueRows(grid, result,
                                 {{"目標体重", "target", texts.target},
                                  {"開始時の体重", "start", texts.start},
                                  {"終了時の体重", "end", texts.end},
                                  {"ﾀﾞｲｴｯﾄ達成率", "achievement", texts.achievement}});
    auto *message = WrappedText(result, "message", texts.message, 340);
    grid->addWidget(message, row, 0, 1, 2);
    // The empty row after the message takes the spare height, so the values stay at the top when
    // the character picture is taller: with four value rows the message is in row 4 and the
    // stretch in row 5.
    grid->setRowStretch(row + 1, 1);
    middle->addWidget(result, 1);

    auto *restart = DialogButton(this, "再スタート", "restart");
    auto *close = DialogButton(this, "閉じる", "close");
    close->setDefault(true);
    // The dialog resets nothing itself; the result 1 leaves the restart to whoever opened it.
    connect(restart, &QPushButton::clicked, this, [this] { done(1); });
    connect(close, &QPushButton::clicked, this, [this] { done(0); });
    layout->addLayout(ButtonRow({restart, close}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Shown once per diet: the flag goes with the header when the diary is saved.
    Diary().Header().diet_end_shown = 1;
}

// ---- IDD_DIET_ADVICE, IDD_DIET_ADVICE2 ----

DietAdviceDialog::DietAdviceDialog(QWidget *parent, int pageIndex, bool offered) : SoundEffectDialog(parent)
{
    // The flag chooses the object name and whether the menu hint appears; picture and sound are
    // the same either way.
    setObjectName(offered ? dialog_name::IDD_DIET_ADVICE : dialog_name::IDD_DIET_ADVICE2);
    setWindowTitle(QStringLiteral("ダイエットアドバイス"));
    auto *layout = new QVBoxLayout(this);
    // 380 x 260 dialog units.
    // The page shows the open user's character.
    auto *picture = new BmpDraw(QStringLiteral("IDB_%1_DIET_ADVICE%2").arg(OpenMascot()).arg(pageIndex + 1), this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setFixedSize(570, 420);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    if (offered) {
        auto *line = new QLabel(QStringLiteral("メニューの「表示」→「ダイエットアドバイス」からいつでも見ることができます。"), this);
        line->setObjectName(QStringLiteral("menuLine"));
        layout->addWidget(line);
    }
    auto *close = DialogButton(this, "閉じる", "close");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { done(0); });
    layout->addLayout(ButtonRow({close}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PlaySoundEffect(QStringLiteral("advice.wav"));
}

void OfferDietAdvice(QWidget *owner, Owner *messages)
{
    // Leaving here keeps advice_stage as it was, so a page that is due isn't used up while events
    // are not allowed.
    if (!EventsAllowed())
        return;
    // Declared at function level because messages may point to it until the question has been
    // answered.
    MessageBoxOwner boxes(owner);
    if (!messages)
        messages = &boxes;
    DiaryHeader &header = Diary().Header();
    const DietAdviceOffer offer = DietAdviceDue(header, Today());
    // Page 0 means that nothing is due.
    if (offer.page > 0) {
        // Offered once whatever the answer: the page stays in the menu from now on.
        header.advice_stage = offer.page;
        // The header counts pages from 1 while the dialog parameter counts from 0: page 1 goes out
        // as 0, and the dialog adds the 1 again to name the picture. The stage is set before the
        // question, so declining uses up the offer too.
        if (AskOwner(messages, offer.question, "メッセージ"))
            CreateModalDialog(owner ? owner->parentWidget() : nullptr, dialog_name::IDD_DIET_ADVICE, offer.page - 1);
    }
    // Runs whatever became of the offer. The weight is taken from the shared progress state as it
    // stands, without computing it again here.
    const QString program = EndEventName(header, CurrentProgress().latest_weight);
    if (!program.isEmpty())
        StartEventProgram(program);
}

void RegisterCoachingDialogs(Owner *owner)
{
    g_coachingOwner = owner;
    // The owner parameter of these factories is the parent widget and hides the outer owner, which
    // receives the messages.
    RegisterDialog(dialog_name::IDD_HANTEI, [](QWidget *owner, std::intptr_t param) -> QDialog * {
        // Checked at full width before the cast to int, so a large value can't wrap into the valid
        // range. A diary of 7 days accepts 0 to 6.
        if (param < 0 || param >= Diary().DayCount())
            return nullptr;
        return new EvaluationDialog(owner, int(param));
    });
    RegisterDialog(dialog_name::IDD_WLEND, [](QWidget *owner, std::intptr_t) { return new EndDialog(owner); });
    RegisterDialog(dialog_name::IDD_DIET_STEPUP, [](QWidget *owner, std::intptr_t param) -> QDialog * {
        // Has to match the values of StepDialogMode, because the cast below accepts any number.
        if (param < 0 || param > 2)
            return nullptr;
        return new StepDialog(owner, StepDialogMode(param));
    });
    RegisterDialog(dialog_name::IDD_GOAL_DIET, [](QWidget *owner, std::intptr_t) { return new DietEndDialog(owner); });
    for (const auto &name : {dialog_name::IDD_DIET_ADVICE, dialog_name::IDD_DIET_ADVICE2}) {
        const bool offered = name == dialog_name::IDD_DIET_ADVICE;
        // The flag is captured by value, since the dialog is made long after the loop variable is
        // gone.
        RegisterDialog(name, [offered](QWidget *owner, std::intptr_t page) -> QDialog * {
            if (page < 0 || page > 2)
                return nullptr;
            return new DietAdviceDialog(owner, int(page), offered);
        });
    }
}
