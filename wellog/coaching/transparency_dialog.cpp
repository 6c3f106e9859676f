/*
 * Fills in the generic picture choice dialog for the transparency of the current character. The
 * texts and picture names are built once, from the open diary's mascot, when the dialog is
 * constructed; the base class does the rest.
 */
#include "wellog/coaching/transparency_dialog.h"

#include "wellog/coaching/character_animation.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/users/diary_set.h"

namespace {

PictureChoiceDialog::Choice TransparencyChoice()
{
    const int mascot = Diary().Header().mascot;
    const QString name = MascotDisplayName(mascot);
    return {dialog_name::IDD_SET_POCO,
            QStringLiteral("%1の透明度を決める").arg(name),
            4,
            QSize(150, 150),
            [resource = MascotResourceName(mascot)](int level) {
                return QStringLiteral("IDB_%1_TRANS%2").arg(resource).arg(level + 1);
            },
            QStringLiteral("%1の透明度を設定します。\n\nよろしいですか？").arg(name).toStdString(),
            "POCOTRANS",
            TransparencyLevelSetting()};
}

} // namespace

TransparencyDialog::TransparencyDialog(Owner *owner, QWidget *parent)
    : PictureChoiceDialog(owner, parent, TransparencyChoice())
{
}
