#pragma once

class QDialog;
class QWidget;

// The restore dialog "IDD_DATA_RESTORE".
QDialog *CreateRestoreDialog(QWidget *parent);
