#pragma once

#include "platform/owner.h"
#include "wellog/backup/backup_run.h"

class QWidget;

// RunBackup into the folder with the progress dialog "IDD_DATA_BACKUP2" over parent.
BackupOutcome RunBackupWithProgress(QWidget *parent, Owner *owner, const QString &folder);
