#pragma once

#include "wellog/settings/picture_choice_dialog.h"

// "IDD_SET_COLOR": chooses the colour theme of the diary window, 0 to 19, kept in
// "SYSCOLOR"; the picture beside the scroll bar previews the theme. The diary window
// builds its colours when it is created, so a new theme shows from the next start.
class ColourDialog : public PictureChoiceDialog
{
    Q_OBJECT
public:
    // Messages go to owner, or to a message box over the dialog when it is null.
    ColourDialog(Owner *owner, QWidget *parent);
};
