#pragma once

#include "platform/owner.h"
#include "wellog/backup/backup_run.h"

class QWidget;

// RunRestore from the folder with the progress dialog "IDD_DATA_RESTORE2" over parent.
BackupOutcome RunRestoreWithProgress(QWidget *parent, Owner *owner, const QString &folder);
