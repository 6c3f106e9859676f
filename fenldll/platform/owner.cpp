/*
 * Passes messages and questions to an Owner and tells one handler when work is busy. AskOwner goes
 * through ShowOwnerMessage and so shares its answer for a null owner. The handler and the depth
 * are shared by the whole process.
 */
#include "platform/owner.h"

Owner::~Owner() = default;

bool Owner::PumpMessages()
{
    return false;
}

MsgResult ShowOwnerMessage(Owner *owner, std::string_view text, std::string_view caption, MsgIcon icon,
                           MsgButtons buttons, int defaultButton)
{
    if (!owner) {
        // Without an owner nothing is shown; questions count as answered yes.
        return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgResult::Yes : MsgResult::Ok;
    }
    Message message;
    message.text = std::string(text);
    message.caption = std::string(caption);
    message.icon = icon;
    message.buttons = buttons;
    message.defaultButton = defaultButton;
    return owner->ShowMessage(message);
}

bool AskOwner(Owner *owner, std::string_view text, std::string_view caption, MsgIcon icon, int defaultButton)
{
    return ShowOwnerMessage(owner, text, caption, icon, MsgButtons::YesNo, defaultButton) == MsgResult::Yes;
}

namespace {
WaitCursorHandler g_waitHandler = nullptr;
int g_waitDepth = 0;
}

void SetWaitCursorHandler(WaitCursorHandler handler)
{
    g_waitHandler = handler;
}

WaitCursor::WaitCursor()
{
    // Only the outermost object calls the handler: two nested ones take the depth through 1, 2, 1,
    // 0 and give one true and one false.
    if (g_waitDepth++ == 0 && g_waitHandler)
        g_waitHandler(true);
}

WaitCursor::~WaitCursor()
{
    if (--g_waitDepth == 0 && g_waitHandler)
        g_waitHandler(false);
}
