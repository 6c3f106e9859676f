/*
 * Lets the user choose which blog images to save, their sizes, format and folder, then draws and
 * writes them. RunBlogSave collects the period's data, leaves the owner and period text in Opening
 * for the registered factory, and runs the dialog modally. The dialog itself writes no image: Save
 * checks the fields, makes sure that the folder takes files, stores the settings and closes with
 * 1. RunBlogSave then reads the stored settings back and gives them with the data to
 * SaveBlogImages. RegisterBlogImagesDialog has to run before the dialog is opened by its name.
 */
#include "wellog/output/blog_images_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/field_spin.h"
#include "controls/message_owner.h"
#include "platform/files.h"
#include "platform/text.h"
#include "wellog/diary/diary_panels_ui.h"
#include "wellog/diary/diary_window.h"
#include "wellog/output/blog_images_renderer.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/palette.h"
#include "wellog/users/diary_set.h"

namespace {

const char kCaption[] = "確認";
constexpr int kCharacterHeight = 7;  // the size field that follows the character width

// The function-local static is made on first use, so a picker can be set at any time, even while
// other statics are being initialised.
FolderPicker &Picker()
{
    static FolderPicker picker;
    return picker;
}

// What the dialog being made shows and tells.
struct OpeningContext
{
    Owner *owner = nullptr;
    QString periodText;
};
// The registered factory receives only a parent and a number, so RunBlogSave passes the owner and
// the period text through this shared object. It is filled just before the dialog is made and
// emptied after it closes.
OpeningContext &Opening()
{
    static OpeningContext context;
    return context;
}

// The size field of an item's width or height.
int FieldOf(int item, bool height)
{
    // The character's height sits at 7, after the others, so that fields 0..6 are exactly the ones
    // that can be edited and match the numbers CheckBlogImageSizes reports.
    if (item == 0)
        return height ? kCharacterHeight : 0;
    return height ? 2 * item : 2 * item - 1;
}

int MinimumOf(int field)
{
    if (field == 0 || field == kCharacterHeight)
        return BlogImageMinimumWidth(BlogImage::Character);
    // The inverse of FieldOf for the charts: fields 3 and 4 both give item 2, and the odd one is
    // the width.
    const int item = (field + 1) / 2;
    return field % 2 == 1 ? BlogImageMinimumWidth(BlogImage(item)) : BlogImageMinimumHeight(BlogImage(item));
}

// True when a file can be made in the folder (and is removed again).
bool FolderWritable(const QString &folder)
{
    // Opening for writing creates the file but not a missing folder, so the result is false both
    // for a folder that does not exist and for one that refuses files.
    QFile probe(BlogFolderWithSeparator(folder) + QStringLiteral("dummy_dummy_wellog"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    return probe.remove();
}

QString FileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

}  // namespace

// ---------------------------------------------------------------- saving

BlogImageSource MakeBlogImageSource(const DiaryWindow &window)
{
    BlogImageSource source;
    const DiaryChoices &choices = window.Choices();
    source.header = Diary().Header();
    source.period = choices.periodKind;
    source.periodKey = choices.periodKey;
    source.weight = window.Analysis().weight_avg;
    source.panel = WindowPanelData(window);
    source.graph = WindowGraphData(window);
    source.graph.dotMode = 1;  // a dot at every day: the small picture shows where the values are
    source.ink = window.Colors().value(kProgressInk, QColor(255, 128, 0));
    return source;
}

// Draws and writes each chosen image, then reports. One image that fails does not stop the others,
// and the messages wait until all have been tried. The returned list has one entry per chosen
// item, in item order, failures included.
std::vector<BlogImageWrite> SaveBlogImages(Owner *owner, const BlogImageSource &source,
                                           const BlogImageSettings &settings)
{
    std::vector<BlogImageWrite> writes;
    for (int i = 0; i < kBlogImageCount; ++i) {
        const auto at = std::size_t(i);
        if (!settings.chosen[at])
            continue;
        const BlogImage which = BlogImage(i);
        // The name depends only on folder, item, format and period, so saving the same period
        // again in the same format replaces the earlier files.
        const QString path =
            BlogImageFileName(settings.folder, which, settings.format, source.period, source.periodKey);
        const int width = settings.width[at];
        // The width is used again for the character, so the picture is square whatever height the
        // caller's settings hold.
        const int height = which == BlogImage::Character ? width : settings.height[at];
        // The character is drawn without being told a size; WriteBlogImage scales it to width by
        // height. The charts are drawn at the asked size from the start.
        const QImage picture =
            which == BlogImage::Character
                ? DrawBlogCharacter(source.header.mascot,
                                    MakeBlogCharacterTexts(source.header, source.weight, source.period, source.periodKey),
                                    source.ink)
                : DrawBlogChart(which, width, height, source.panel, source.graph);
        writes.push_back(WriteBlogImage(path, picture, width, height, settings.format));
    }

    // Every failure with its file, then the files written.
    QStringList written;
    for (const BlogImageWrite &write : writes) {
        const std::string name = FileNameOf(write.path).toStdString();
        // An image that could not be made has no write result worth reading, so this case is told
        // apart first.
        if (!write.encoded)
            ShowOwnerMessage(owner, "「" + name + "」の画像を作れませんでした。", kCaption, MsgIcon::Warning);
        else if (!write.write.Ok())
            ShowOwnerMessage(owner, WithWriteReason("「" + name + "」を保存できませんでした。", write.write), kCaption,
                             MsgIcon::Warning);
        else
            written << FileNameOf(write.path);
    }
    // With nothing written only the failure messages appear; otherwise a single message lists all
    // the files.
    if (!written.isEmpty()) {
        const QString text = QStringLiteral("「%1」フォルダに\nブログ用画像を保存しました。\n\n%2")
                                 .arg(QDir::toNativeSeparators(settings.folder), written.join(QLatin1Char('\n')));
        ShowOwnerMessage(owner, text.toStdString(), kCaption, MsgIcon::Information);
    }
    return writes;
}

// ---------------------------------------------------------------- the dialog

BlogImagesDialog::BlogImagesDialog(QWidget *parent, Owner *owner, const QString &periodText)
    : QDialog(parent), m_owner(owner)
{
    setObjectName(dialog_name::IDD_WRITE_PICTURE);
    setWindowTitle(QStringLiteral("ブログ保存"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("ブログ用に画像で保存する項目を選択し、横幅と縦幅を設定。GIF,PING,JPEG形式で保存でき、"
                                            "WEB,ブログ等にアップできます。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // The four items with their width and height.
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    const char *items[kBlogImageCount] = {"キャラクター", "折れ線グラフ", "レーダーチャート", "BMIチャート"};
    for (int i = 0; i < kBlogImageCount; ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(items[i]), this);
        box->setObjectName(QStringLiteral("PICTURE%1").arg(i + 1));
        grid->addWidget(box, i, 0);
        m_items[std::size_t(i)] = box;
        for (int h = 0; h < 2; ++h) {
            const int field = FieldOf(i, h == 1);
            auto *edit = new NumEdit(this);
            edit->SetFormat(3, 0);
            edit->setObjectName(QStringLiteral("%1%2").arg(h ? QStringLiteral("height") : QStringLiteral("width")).arg(i + 1));
            edit->setFixedWidth(50);
            // The spin box counts in tens: the line graph's width runs from 40 to 99, which stands
            // for 400 to 990. The field beside it accepts typed numbers in between, and the
            // minimums are checked for those when saving.
            QSpinBox *spin = MakeFieldSpin(this, MinimumOf(field) / 10, kBlogImageMaximumSize / 10);
            spin->setObjectName(edit->objectName() + QStringLiteral("Spin"));
            grid->addWidget(new QLabel(h ? QStringLiteral("縦幅") : QStringLiteral("横幅"), this), i, 1 + 3 * h);
            auto *row = new QHBoxLayout;
            row->setSpacing(2);
            row->addWidget(edit);
            row->addWidget(spin);
            row->addStretch(1);
            grid->addLayout(row, i, 2 + 3 * h);
            m_sizes[std::size_t(field)] = edit;
            m_spins[std::size_t(field)] = spin;
            // Both widgets of the field are already in their arrays when its signals are
            // connected. The texts are first filled by ShowSettings, when the character's height
            // field, which a change of field 0 writes to, exists as well.
            connect(edit, &QLineEdit::textChanged, this, [this, field] { SizeChanged(field); });
            connect(spin, &QSpinBox::valueChanged, this, [this, field](int position) {
                m_sizes[std::size_t(field)]->SetNumberText(QString::number(position * 10));
            });
        }
    }
    grid->setColumnMinimumWidth(3, 16);
    grid->setColumnStretch(5, 1);
    // The character is square: its height follows the width.
    m_sizes[kCharacterHeight]->setReadOnly(true);
    m_sizes[kCharacterHeight]->setFocusPolicy(Qt::NoFocus);
    m_spins[kCharacterHeight]->setEnabled(false);

    auto *formatBox = new QGroupBox(QStringLiteral("画像形式"), this);
    auto *formatRow = new QHBoxLayout(formatBox);
    auto *formatGroup = new QButtonGroup(this);
    const char *formats[] = {"GIF", "PING", "JPEG"};
    const char *formatNames[] = {"gif", "png", "jpeg"};
    // The position in these lists is the BlogImageFormat value: ShowSettings and Settings convert
    // between button and format by index alone, so the order must stay GIF, PNG, JPEG.
    for (int f = 0; f < 3; ++f) {
        auto *radio = new QRadioButton(QString::fromUtf8(formats[f]), formatBox);
        radio->setObjectName(QLatin1String(formatNames[f]));
        formatGroup->addButton(radio, f);
        formatRow->addWidget(radio);
        m_formats[std::size_t(f)] = radio;
    }
    formatRow->addStretch(1);
    layout->addWidget(formatBox);

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("保存日付"), this));
    m_date = new QLineEdit(periodText, this);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setReadOnly(true);
    m_date->setFocusPolicy(Qt::NoFocus);
    dateRow->addWidget(m_date, 1);
    layout->addLayout(dateRow);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("保存先フォルダ"), this));
    m_folder = new StrEdit(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setMinimumWidth(260);
    folderRow->addWidget(m_folder, 1);
    auto *browse = new Button2(QStringLiteral("参照"), this);
    browse->setObjectName(QStringLiteral("browse"));
    browse->setAutoDefault(false);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto *standard = new Button2(QStringLiteral("標準設定に戻す"), this);
    standard->setObjectName(QStringLiteral("standard"));
    buttons->addWidget(standard);
    buttons->addStretch(1);
    auto *save = new Button2(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("save"));
    auto *cancel = new Button2(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *help = new Button2(QStringLiteral("ヘルプ"), this);
    help->setObjectName(QStringLiteral("help"));
    // QDialog lets Enter click an auto-default button. Switching that off for each button leaves
    // Enter to FieldKeyPressed, which moves between the fields or saves.
    for (Button2 *b : {standard, save, cancel, help})
        b->setAutoDefault(false);
    for (Button2 *b : {save, cancel, help})
        buttons->addWidget(b);
    connect(browse, &QPushButton::clicked, this, &BlogImagesDialog::BrowseFolder);
    connect(standard, &QPushButton::clicked, this, &BlogImagesDialog::RestoreStandardSizes);
    connect(save, &QPushButton::clicked, this, &BlogImagesDialog::Save);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, QStringLiteral("guide/blogwrite")); });

    // With no folder stored yet the documents folder is offered; it becomes a stored setting only
    // when the user saves.
    BlogImageSettings settings = ReadBlogImageSettings();
    if (settings.folder.isEmpty())
        settings.folder = DefaultBlogImageFolder();
    ShowSettings(settings);
    m_sizes[0]->setFocus();
}

void BlogImagesDialog::ShowSettings(const BlogImageSettings &settings)
{
    for (int i = 0; i < kBlogImageCount; ++i) {
        const auto at = std::size_t(i);
        m_items[at]->setChecked(settings.chosen[at]);
        // The character's height is skipped here, as setting its width below fills it through
        // SizeChanged.
        if (i > 0)
            m_sizes[std::size_t(FieldOf(i, true))]->SetNumberText(QString::number(settings.height[at]));
        m_sizes[std::size_t(FieldOf(i, false))]->SetNumberText(QString::number(settings.width[at]));
    }
    m_formats[std::size_t(settings.format)]->setChecked(true);
    m_folder->setText(settings.folder);
}

// Keeps a field's spin box in step with its text, and the character's height with its width. Text
// that is no number counts as 0.
void BlogImagesDialog::SizeChanged(int field)
{
    const int size = m_sizes[std::size_t(field)]->text().toInt();
    // Whole tens only: a typed 405 is handed over as position 40.
    SetFieldSpin(m_spins[std::size_t(field)], size / 10);
    if (field == 0)
        m_sizes[kCharacterHeight]->SetNumberText(m_sizes[0]->text());
}

// Reads the fields as they stand, without checking them; Save does that. An empty size field gives
// 0, which is below every minimum and so is refused there.
BlogImageSettings BlogImagesDialog::Settings() const
{
    BlogImageSettings settings;
    for (int i = 0; i < kBlogImageCount; ++i) {
        const auto at = std::size_t(i);
        settings.chosen[at] = m_items[at]->isChecked();
        settings.width[at] = m_sizes[std::size_t(FieldOf(i, false))]->text().toInt();
        settings.height[at] = m_sizes[std::size_t(FieldOf(i, true))]->text().toInt();
    }
    settings.height[0] = settings.width[0];
    for (int f = 0; f < 3; ++f) {
        if (m_formats[std::size_t(f)]->isChecked()) {
            settings.format = BlogImageFormat(f);
            break;
        }
    }
    // Trimming makes a folder of blanks count as empty, which Save asks the user to fill in.
    settings.folder = m_folder->text().trimmed();
    return settings;
}

QList<QWidget *> BlogImagesDialog::KeyOrder() const
{
    QList<QWidget *> order;
    // Stops before the character's height, which cannot take the focus; the order is then that of
    // the size fields on screen, followed by the folder.
    for (int field = 0; field < kCharacterHeight; ++field)
        order << m_sizes[std::size_t(field)];
    order << m_folder;
    return order;
}

void BlogImagesDialog::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    // The folder is the last field, so Enter there saves instead of moving on. The arrow keys
    // still move from it.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && field == m_folder) {
        Save();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up)
        MoveFieldFocus(KeyOrder(), field, key);
}

// Resets the sizes only: the ticked items, the format and the folder keep their values, and
// nothing is stored until Save.
void BlogImagesDialog::RestoreStandardSizes()
{
    if (!AskOwner(m_owner, "画像サイズを標準設定に戻します。\n\nよろしいですか？", kCaption))
        return;
    const BlogImageSettings standard = DefaultBlogImageSettings();
    for (int i = 0; i < kBlogImageCount; ++i) {
        const auto at = std::size_t(i);
        if (i > 0)
            m_sizes[std::size_t(FieldOf(i, true))]->SetNumberText(QString::number(standard.height[at]));
        m_sizes[std::size_t(FieldOf(i, false))]->SetNumberText(QString::number(standard.width[at]));
    }
}

void BlogImagesDialog::BrowseFolder()
{
    const QString title = QStringLiteral("画像の保存先を指定してください");
    const QString start = m_folder->text();
    // A picker set through SetBlogFolderPicker takes the place of Qt's folder dialog. An empty
    // answer from either one leaves the folder field as it was.
    const QString chosen = Picker() ? Picker()(this, title, start)
                                    : QFileDialog::getExistingDirectory(this, title, start);
    if (chosen.isEmpty())
        return;
    m_folder->setText(BlogFolderWithSeparator(QDir::toNativeSeparators(chosen)));
}

// Closes the dialog with 1 only after the sizes, the folder name and a trial file have passed, in
// that order. Each refusal shows a message or a question, puts the focus on the field concerned
// where there is one, and leaves the dialog open with nothing stored.
void BlogImagesDialog::Save()
{
    BlogImageSettings settings = Settings();
    if (const auto problem = CheckBlogImageSizes(settings)) {
        ShowOwnerMessage(m_owner, problem->message, kCaption, MsgIcon::Information);
        // Field -1 means that no item is ticked, so there is no size field to go to.
        if (problem->field >= 0)
            m_sizes[std::size_t(problem->field)]->setFocus();
        return;
    }
    if (settings.folder.isEmpty()) {
        ShowOwnerMessage(m_owner, "保存先フォルダを設定してください。", kCaption, MsgIcon::Information);
        m_folder->setFocus();
        return;
    }
    settings.folder = BlogFolderWithSeparator(settings.folder);
    // The field shows the completed path, so the user sees it with its separator if one of the
    // questions below sends them back.
    m_folder->setText(settings.folder);
    if (!FolderWritable(settings.folder)) {
        if (!AskOwner(m_owner, "指定されたフォルダは存在しません。\n新しくフォルダを作成しますか？", kCaption)) {
            m_folder->setFocus();
            return;
        }
        // A folder that exists but takes no files fails here as well as one that cannot be made.
        if (MakeDir(0, ToCp932(settings.folder)) == 0 || !FolderWritable(settings.folder)) {
            ShowOwnerMessage(m_owner, "フォルダの作成に失敗しました。\n保存先を確認してください。", kCaption,
                             MsgIcon::Warning);
            m_folder->setFocus();
            return;
        }
    }
    // Has to come before done(1): RunBlogSave takes the choices from the stored settings, not from
    // the dialog.
    StoreBlogImageSettings(settings);
    done(1);
}

// ---------------------------------------------------------------- opening

void SetBlogFolderPicker(FolderPicker picker)
{
    Picker() = std::move(picker);
}

void RegisterBlogImagesDialog()
{
    RegisterDialog(dialog_name::IDD_WRITE_PICTURE, [](QWidget *parent, std::intptr_t) {
        return new BlogImagesDialog(parent, Opening().owner, Opening().periodText);
    });
}

int RunBlogSave(QWidget *parent, Owner *owner, const DiaryWindow &window)
{
    const BlogImageSource source = MakeBlogImageSource(window);
    // An average weight of 0 is taken as a period without a record, and the user is asked to pick
    // a date before any dialog opens.
    if (source.weight == 0) {
        ShowOwnerMessage(owner, "ブログ保存する日付を記録一覧から選択して下さい。", kCaption, MsgIcon::Information);
        return 0;
    }
    Opening() = {owner, BlogPeriodText(source.period, source.periodKey, true)};
    const int result = CreateModalDialog(parent, dialog_name::IDD_WRITE_PICTURE);
    // Emptied so that the owner pointer does not outlive this call in the static object.
    Opening() = {};
    if (result != 1)
        return 0;
    // The result is 1 even if some images failed, since SaveBlogImages has already told the user
    // about each; 0 means that no saving was tried.
    SaveBlogImages(owner, source, ReadBlogImageSettings());
    return 1;
}
