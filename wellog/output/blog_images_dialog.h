#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QColor>
#include <QDialog>

#include "controls/edit_controls.h"
#include "platform/owner.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/output/blog_image_writer_ui.h"
#include "wellog/output/blog_images.h"

class DiaryWindow;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class StrEdit;

// What the blog images show: the diary window's analysed period and the data its panels
// and graphs are drawn from.
struct BlogImageSource
{
    DiaryHeader header;
    AnalysisPeriod period = kPeriodDay;
    std::string periodKey;
    double weight = 0.0;  // the analysed weight
    PanelData panel;
    GraphData graph;
    QColor ink;           // the palette's ink of the character's texts
};
BlogImageSource MakeBlogImageSource(const DiaryWindow &window);

// Draws and writes each chosen image into the settings' folder, tells every image that
// could not be made or written (naming its file), and then that the images were saved,
// naming the files written. The writes, in item order.
std::vector<BlogImageWrite> SaveBlogImages(Owner *owner, const BlogImageSource &source,
                                           const BlogImageSettings &settings);

// "IDD_WRITE_PICTURE": the items, their sizes, the format and the folder of the blog
// images. "保存" checks and stores them and ends with 1.
class BlogImagesDialog : public QDialog, public FieldKeyHandler
{
    Q_OBJECT
public:
    BlogImagesDialog(QWidget *parent, Owner *owner, const QString &periodText);

    // The size fields in keyboard order: character width, line-graph width and height,
    // radar width and height, BMI width and height; then the character height.
    NumEdit *SizeField(int field) const { return m_sizes[std::size_t(field)]; }
    QSpinBox *SizeSpin(int field) const { return m_spins[std::size_t(field)]; }
    BlogImageSettings Settings() const;
    void Save();
    void RestoreStandardSizes();
    void BrowseFolder();

    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

private:
    void ShowSettings(const BlogImageSettings &settings);
    void SizeChanged(int field);
    QList<QWidget *> KeyOrder() const;

    Owner *m_owner;
    std::array<QCheckBox *, kBlogImageCount> m_items{};
    std::array<NumEdit *, 8> m_sizes{};
    std::array<QSpinBox *, 8> m_spins{};
    std::array<QRadioButton *, 3> m_formats{};
    QLineEdit *m_date = nullptr;
    StrEdit *m_folder = nullptr;
};

// The platform's folder picker; tests put their own in its place.
using FolderPicker = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;
void SetBlogFolderPicker(FolderPicker picker);

// Registers "IDD_WRITE_PICTURE".
void RegisterBlogImagesDialog();

// The command "ブログ保存": without an analysed weight the user is asked to choose a day;
// otherwise the dialog opens and, when it ends with 1, the images are saved. 1 when the
// dialog was confirmed.
int RunBlogSave(QWidget *parent, Owner *owner, const DiaryWindow &window);
