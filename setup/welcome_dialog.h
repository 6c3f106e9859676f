#pragma once

#include <QDialog>
#include <QLatin1String>

#include "platform/owner.h"

inline constexpr QLatin1String kWelcomeDialogName{"IDD_WELCOME"};

// The first page of the installation: what the diary is, "続行" to go on, "中断" to stop
// (after the question). Accepted with "続行".
class WelcomeDialog : public QDialog
{
public:
    WelcomeDialog(QWidget *parent, Owner *owner);

private:
    Owner *m_owner;
};
