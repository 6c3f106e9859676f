#pragma once

#include "wellog/backup/backup_run.h"

class QDialog;
class QWidget;

// The backup dialog "IDD_DATA_BACKUP".
QDialog *CreateBackupDialog(QWidget *parent);
