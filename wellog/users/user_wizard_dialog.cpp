/*
 * Connects the user pages to their template names and runs them in fixed sequences. Registration
 * stores one factory per name, and the run functions then open pages by name alone, so
 * RegisterUserDialogs has to come before them. A number passed with the name reaches the factory,
 * which may use it to pick the page's mode. The multi-page runs first reset the shared
 * UserDialogRun, so that no state from an earlier run carries over.
 */
#include "wellog/users/user_wizard_dialog.h"

#include <memory>

#include <QStringList>

#include "controls/dialogs.h"
#include "wellog/users/item_dialog.h"
#include "wellog/users/profile_dialog.h"
#include "wellog/users/target2_dialog.h"
#include "wellog/users/target_dialog.h"
#include "wellog/users/user_diary.h"
#include "wellog/users/user_search_dialog.h"
#include "wellog/resources/dialog_names.h"

namespace {

// Runs pages by name as the diary window does: 1 moves on, -1 goes back, 0 cancels.
// 1 when the last page registered.
int RunPages(QWidget *parent, const QStringList &pages, int mode)
{
    // step is the index of the page on show. With four pages, the results 1, -1, 1, 1, 1, 1 move
    // it 0, 1, 0, 1, 2, 3, 4, and the loop ends with 1.
    int step = 0;
    while (step < pages.size()) {
        const int result = CreateModalDialog(parent, pages[step], mode);
        // Going back from the first page fails this test and falls to the last branch, so it ends
        // the run with 0 like a cancel.
        if (result == kPageBack && step > 0)
            --step;
        else if (result == kPageNext)
            ++step;
        else
            return 0;
    }
    return 1;
}

}  // namespace

void RegisterUserDialogs(Owner *owner)
{
    SetUserDialogOwner(owner);
    RegisterDialog(dialog_name::IDD_USER_REGISTRY, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new ProfileDialog(false, parent);
    });
    RegisterDialog(dialog_name::IDD_USER_AMEND, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new ProfileDialog(true, parent);
    });
    RegisterDialog(dialog_name::IDD_SET_ITEM, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new ItemDialog(false, parent);
    });
    RegisterDialog(dialog_name::IDD_SET_ITEM2, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new ItemDialog(true, parent);
    });
    RegisterDialog(dialog_name::IDD_SET_TARGET, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new TargetDialog(0, parent);
    });
    // Only parameter 2 selects the restart; every other value, including 0, gives mode 1.
    RegisterDialog(dialog_name::IDD_CORRECTION_TARGET, [](QWidget *parent, std::intptr_t mode) -> QDialog * {
        return new TargetDialog(mode == 2 ? 2 : 1, parent);
    });
    RegisterDialog(dialog_name::IDD_SET_TARGET2, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new Target2Dialog(0, dialog_name::IDD_SET_TARGET2.data(), parent);
    });
    RegisterDialog(dialog_name::IDD_CORRECTION_TARGET2, [](QWidget *parent, std::intptr_t mode) -> QDialog * {
        return new Target2Dialog(mode == 2 ? 2 : 1, dialog_name::IDD_CORRECTION_TARGET2.data(), parent);
    });
    // The mode is fixed at 3 here, so the parameter passed by RunInputItems has no effect on it.
    RegisterDialog(dialog_name::IDD_CORRECTION_TARGET3, [](QWidget *parent, std::intptr_t) -> QDialog * {
        return new Target2Dialog(3, dialog_name::IDD_CORRECTION_TARGET3.data(), parent);
    });
    RegisterUserSearchDialogs();
}

int RunNewUserWizard(QWidget *parent)
{
    std::unique_ptr<Owner> fallback;
    if (Diary().IsOpen())
        SaveUser(UserCommandOwner(parent, fallback), Diary());
    // The reset comes after the save and covers the whole run, so stepping back between pages does
    // not clear it.
    CurrentUserDialogRun() = UserDialogRun{};
    return RunPages(parent,
                    {dialog_name::IDD_USER_REGISTRY, dialog_name::IDD_SET_ITEM, dialog_name::IDD_SET_TARGET,
                     dialog_name::IDD_SET_TARGET2},
                    0);
}

int RunProfileAmendment(QWidget *parent)
{
    if (!Diary().IsOpen())
        return 0;
    return CreateModalDialog(parent, dialog_name::IDD_USER_AMEND) == 1 ? 1 : 0;
}

int RunInputItems(QWidget *parent)
{
    if (!Diary().IsOpen())
        return -1;
    const int result = CreateModalDialog(parent, dialog_name::IDD_SET_ITEM2);
    // Result 2 means items were added that still need goals.
    if (result == 2) {
        std::unique_ptr<Owner> fallback;
        ShowOwnerMessage(UserCommandOwner(parent, fallback), "入力項目が追加されました。\n追加された項目の目標を決めてください。", "確認",
                         MsgIcon::Information);
        // The result is dropped: cancelling the goals still reports the items as registered.
        CreateModalDialog(parent, dialog_name::IDD_CORRECTION_TARGET3, 3);
    }
    // Folds 2 into 1, so callers see only -1, 0 or 1.
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int RunGoalPages(QWidget *parent, bool restart)
{
    // Returns before the reset, leaving the run state untouched when no diary is open.
    if (!Diary().IsOpen())
        return 0;
    CurrentUserDialogRun() = UserDialogRun{};
    return RunPages(parent, {dialog_name::IDD_CORRECTION_TARGET, dialog_name::IDD_CORRECTION_TARGET2},
                    restart ? 2 : 1);
}
