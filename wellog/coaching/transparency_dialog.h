#pragma once

#include <memory>

#include <QDialog>

class BmpDraw;
class Owner;
class QPushButton;
class QScrollBar;

// "IDD_SET_POCO": chooses how faint the character window becomes while the pointer is
// away from it, level 0 (opaque) to 4, kept in "POCOTRANS". The picture beside the
// scroll bar shows the chosen level.
class TransparencyDialog : public QDialog
{
    Q_OBJECT
public:
    // Messages go to owner, or to a message box over the dialog when it is null.
    TransparencyDialog(Owner *owner, QWidget *parent);
    ~TransparencyDialog() override;

    int Level() const;
    QScrollBar *ScrollBar() const { return m_scroll; }
    BmpDraw *Preview() const { return m_preview; }
    QPushButton *ApplyButton() const { return m_apply; }
    QPushButton *CancelButton() const { return m_cancel; }

    // "設定する": asks, and on yes stores the level and ends with 1.
    void Apply();

private:
    void ShowLevel(int level);

    int m_mascot = 0;
    Owner *m_owner = nullptr;
    std::unique_ptr<Owner> m_boxOwner;
    QScrollBar *m_scroll = nullptr;
    BmpDraw *m_preview = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_cancel = nullptr;
};
