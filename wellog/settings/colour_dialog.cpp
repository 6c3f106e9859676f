/*
 * Configures the general picture chooser for the colour themes; picture names count from 1 and
 * stored themes from 0, so theme 0 shows "IDB_COLOR1" and theme 19 "IDB_COLOR20".
 */
#include "wellog/settings/colour_dialog.h"

#include "wellog/resources/dialog_names.h"
#include "wellog/resources/palette.h"

ColourDialog::ColourDialog(Owner *owner, QWidget *parent)
    : PictureChoiceDialog(owner, parent,
                          {dialog_name::IDD_SET_COLOR, QStringLiteral("画面のカラーを決める"), kThemeCount - 1, QSize(200, 150),
                           [](int theme) { return QStringLiteral("IDB_COLOR%1").arg(theme + 1); },
                           "選択されたカラーを設定します。\n\nよろしいですか？\n\n※設定はウェルログの再起動後に反映されます。",
                           "SYSCOLOR", ThemeSetting()})
{
}
