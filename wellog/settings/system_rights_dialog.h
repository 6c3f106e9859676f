#pragma once

#include <QDialog>

class QLabel;

// "IDD_MESSAGEVISTA2": shown instead of the system settings when this user may not write
// the machine-wide settings. It says who may change them and how, naming the settings file.
class SystemRightsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SystemRightsDialog(QWidget *parent);
    QLabel *Text() const { return m_text; }

private:
    QLabel *m_text = nullptr;
};
