/*
 * Holds the dialog names as compile-time constants that can be included anywhere. Being inline,
 * each constant is one object shared by the whole program, and QLatin1String only refers to the
 * literal, so using a name allocates no memory. A misspelt constant fails to compile, whereas a
 * misspelt string typed by hand would only fail to match at run time.
 */
#pragma once

#include <QLatin1String>

// The template names of the program's dialogs. A dialog's object name is its template name;
// dialogs are registered, run and found by it, so every place names them from this one list.
namespace dialog_name {
// Each constant is spelled exactly like its text. Keep the two alike when adding or renaming an
// entry, because the compiler does not compare them.
inline constexpr QLatin1String IDD_ABOUTBOX{"IDD_ABOUTBOX"};
inline constexpr QLatin1String IDD_CHECK_PASSWORD{"IDD_CHECK_PASSWORD"};
// The spelling is part of the name: altering the text here would break the match with any place
// that holds the same name as a plain string.
inline constexpr QLatin1String IDD_COPY_BROG{"IDD_COPY_BROG"};
inline constexpr QLatin1String IDD_COPY_EDIT{"IDD_COPY_EDIT"};
inline constexpr QLatin1String IDD_CORRECTION_TARGET{"IDD_CORRECTION_TARGET"};
inline constexpr QLatin1String IDD_CORRECTION_TARGET2{"IDD_CORRECTION_TARGET2"};
inline constexpr QLatin1String IDD_CORRECTION_TARGET3{"IDD_CORRECTION_TARGET3"};
inline constexpr QLatin1String IDD_CSV_EXPORT{"IDD_CSV_EXPORT"};
inline constexpr QLatin1String IDD_CSV_IMPORT{"IDD_CSV_IMPORT"};
inline constexpr QLatin1String IDD_DATA_BACKUP{"IDD_DATA_BACKUP"};
inline constexpr QLatin1String IDD_DATA_BACKUP2{"IDD_DATA_BACKUP2"};
inline constexpr QLatin1String IDD_DATA_RESTORE{"IDD_DATA_RESTORE"};
inline constexpr QLatin1String IDD_DATA_RESTORE2{"IDD_DATA_RESTORE2"};
inline constexpr QLatin1String IDD_DELETEDIALOG{"IDD_DELETEDIALOG"};
inline constexpr QLatin1String IDD_DIET_ADVICE{"IDD_DIET_ADVICE"};
inline constexpr QLatin1String IDD_DIET_ADVICE2{"IDD_DIET_ADVICE2"};
inline constexpr QLatin1String IDD_DIET_STEPUP{"IDD_DIET_STEPUP"};
inline constexpr QLatin1String IDD_EDIT{"IDD_EDIT"};
inline constexpr QLatin1String IDD_GOAL_DIET{"IDD_GOAL_DIET"};
inline constexpr QLatin1String IDD_GUIDE{"IDD_GUIDE"};
inline constexpr QLatin1String IDD_HANTEI{"IDD_HANTEI"};
inline constexpr QLatin1String IDD_INPUT_B{"IDD_INPUT_B"};
inline constexpr QLatin1String IDD_INPUT_B2{"IDD_INPUT_B2"};
inline constexpr QLatin1String IDD_INPUT_C{"IDD_INPUT_C"};
inline constexpr QLatin1String IDD_INPUT_C2{"IDD_INPUT_C2"};
inline constexpr QLatin1String IDD_INPUT_C3{"IDD_INPUT_C3"};
inline constexpr QLatin1String IDD_INPUT_S{"IDD_INPUT_S"};
inline constexpr QLatin1String IDD_INPUT_S2{"IDD_INPUT_S2"};
// Nothing depends on the order of the entries, so a new one may go anywhere in the list.
inline constexpr QLatin1String IDD_POINT1{"IDD_POINT1"};
inline constexpr QLatin1String IDD_MESSAGEVISTA2{"IDD_MESSAGEVISTA2"};
inline constexpr QLatin1String IDD_PRINT{"IDD_PRINT"};
inline constexpr QLatin1String IDD_RYOURI_DELETE{"IDD_RYOURI_DELETE"};
inline constexpr QLatin1String IDD_RYOURI_MENTE{"IDD_RYOURI_MENTE"};
inline constexpr QLatin1String IDD_RYOURI_SEARCH{"IDD_RYOURI_SEARCH"};
inline constexpr QLatin1String IDD_SEARCHDIALOG{"IDD_SEARCHDIALOG"};
inline constexpr QLatin1String IDD_SET_COLOR{"IDD_SET_COLOR"};
// Compare names as a whole. This one is also the beginning of the next, so a test for the prefix
// would accept both dialogs.
inline constexpr QLatin1String IDD_SET_ITEM{"IDD_SET_ITEM"};
inline constexpr QLatin1String IDD_SET_ITEM2{"IDD_SET_ITEM2"};
inline constexpr QLatin1String IDD_SET_POCO{"IDD_SET_POCO"};
inline constexpr QLatin1String IDD_SET_SYSTEM{"IDD_SET_SYSTEM"};
inline constexpr QLatin1String IDD_SET_TARGET{"IDD_SET_TARGET"};
inline constexpr QLatin1String IDD_SET_TARGET2{"IDD_SET_TARGET2"};
inline constexpr QLatin1String IDD_SPORTS_DELETE{"IDD_SPORTS_DELETE"};
inline constexpr QLatin1String IDD_SPORTS_MENTE{"IDD_SPORTS_MENTE"};
inline constexpr QLatin1String IDD_SPORTS_SEARCH{"IDD_SPORTS_SEARCH"};
inline constexpr QLatin1String IDD_USER_AMEND{"IDD_USER_AMEND"};
inline constexpr QLatin1String IDD_USER_REGISTRY{"IDD_USER_REGISTRY"};
inline constexpr QLatin1String IDD_VIEW_USERINFO{"IDD_VIEW_USERINFO"};
inline constexpr QLatin1String IDD_WLEND{"IDD_WLEND"};
inline constexpr QLatin1String IDD_WRITE_PICTURE{"IDD_WRITE_PICTURE"};
}  // namespace dialog_name
