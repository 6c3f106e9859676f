#pragma once

#include <string>
#include <string_view>

#include "fenl_export.h"

// The owner of messages and questions. Every message box of the system goes through an
// Owner: the window layer shows a real box, tests script the answers. A null owner means
// "no messages": nothing is shown and every question counts as answered yes.

enum class MsgIcon { None, Information, Warning, Question, Error };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The values of the platform's dialog result codes.
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct FENL_EXPORT Message
{
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 0;  // 0 = first button, 1 = second, 2 = third
};

class FENL_EXPORT Owner
{
public:
    virtual ~Owner();

    virtual MsgResult ShowMessage(const Message &message) = 0;

    // Long operations call this between pieces of work so that the window layer can
    // process pending events. Returns true when the user or the session asked to quit,
    // which aborts the operation.
    virtual bool PumpMessages();
};

// Shows a message through the owner. With a null owner nothing is shown and the result is
// the affirmative answer of the buttons (Ok or Yes).
FENL_EXPORT MsgResult ShowOwnerMessage(Owner *owner, std::string_view text, std::string_view caption,
                                       MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                                       int defaultButton = 0);

// A question with Yes/No buttons: true when answered yes (always true with a null owner).
FENL_EXPORT bool AskOwner(Owner *owner, std::string_view text, std::string_view caption,
                          MsgIcon icon = MsgIcon::Question, int defaultButton = 0);

// The wait cursor of long searches and table changes. The window layer installs a handler;
// without one nothing happens. WaitCursor is the scoped form.
using WaitCursorHandler = void (*)(bool busy);
FENL_EXPORT void SetWaitCursorHandler(WaitCursorHandler handler);

class FENL_EXPORT WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
