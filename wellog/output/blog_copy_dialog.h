#pragma once

#include <array>

#include <QDialog>

#include "wellog/output/blog_text.h"

class DayRecordDialog;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class TextClipboard;

// "IDD_COPY_BROG": which items the blog text of a day takes, its decoration style and the
// meal listing. "コピー" stores the choices and ends with 1, "キャンセル" ends with 0.
class BlogCopyDialog : public QDialog
{
    Q_OBJECT
public:
    BlogCopyDialog(QWidget *parent, const DiaryHeader &header, const QString &dateText);

    // The choices as the dialog shows them.
    BlogCopyChoice Choice() const;
    QCheckBox *Item(BlogItem item) const { return m_items[std::size_t(int(item) - 1)]; }
    QRadioButton *Style(int style) const { return m_styles[std::size_t(style)]; }
    QRadioButton *Listing(BlogMealListing listing) const { return m_listings[std::size_t(listing)]; }

private:
    void Copy();

    std::array<QCheckBox *, kBlogItemCount> m_items{};
    std::array<QRadioButton *, kBlogStyleCount> m_styles{};
    std::array<QRadioButton *, 2> m_listings{};
    QLineEdit *m_date = nullptr;
};

// Registers "IDD_COPY_BROG" and makes it the day record dialog's blog copy ("ブログコピー"
// and the blog-only opening). The text goes to clipboard, or to the system clipboard when
// none is given.
void RegisterBlogCopyDialog(TextClipboard *clipboard = nullptr);

// Runs "IDD_COPY_BROG" over the day record dialog and puts the text of what it shows on the
// clipboard. 1 when copied, 0 when cancelled or the clipboard refused the text ("コピーに
// 失敗しました。"; the chosen settings stay stored).
int CopyDayToBlog(DayRecordDialog &dialog, TextClipboard &clipboard);
