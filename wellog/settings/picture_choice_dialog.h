#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QDialog>
#include <QSize>

class BmpDraw;
class Owner;
class QPushButton;
class QScrollBar;

// A dialog that chooses one of a row of levels by a vertical scroll bar beside a picture
// of the chosen level: one step per line and per page, the thumb taking any position.
// "設定する" asks the question and on yes stores the level as a user setting and ends with
// 1; "キャンセル" ends with 0.
class PictureChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    struct Choice
    {
        QString templateName;
        QString title;
        int maxLevel = 0;
        QSize pictureSize;
        std::function<QString(int level)> picture;  // the picture name of a level
        std::string question;                        // UTF-8, caption "確認"
        std::string settingKey;                      // user scope
        int level = 0;                               // the level shown at first
    };

    // Messages go to owner, or to a message box over the dialog when it is null.
    PictureChoiceDialog(Owner *owner, QWidget *parent, Choice choice);
    ~PictureChoiceDialog() override;

    int Level() const;
    QScrollBar *ScrollBar() const { return m_scroll; }
    BmpDraw *Preview() const { return m_preview; }
    QPushButton *ApplyButton() const { return m_apply; }
    QPushButton *CancelButton() const { return m_cancel; }

    // "設定する".
    void Apply();

private:
    void ShowLevel(int level);

    Choice m_choice;
    Owner *m_owner = nullptr;
    std::unique_ptr<Owner> m_boxOwner;
    QScrollBar *m_scroll = nullptr;
    BmpDraw *m_preview = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_cancel = nullptr;
};
