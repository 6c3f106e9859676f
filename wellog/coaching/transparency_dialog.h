#pragma once

#include "wellog/settings/picture_choice_dialog.h"

// "IDD_SET_POCO": chooses how faint the character window becomes while the pointer is
// away from it, level 0 (opaque) to 4, kept in "POCOTRANS". The picture beside the
// scroll bar shows the chosen level.
class TransparencyDialog : public PictureChoiceDialog
{
    Q_OBJECT
public:
    // Messages go to owner, or to a message box over the dialog when it is null.
    TransparencyDialog(Owner *owner, QWidget *parent);
};
