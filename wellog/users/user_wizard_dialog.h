#pragma once

class Owner;
class QWidget;

// The sequences of the user pages: the new-user wizard, the profile amendment, the input
// items and the goal pages. The pages are run by name (CreateModalDialog); the parameter of
// the goal pages is their mode: 0 new-user wizard, 1 goals, 2 diet restart, 3 the goals of
// newly chosen input items.

// Registers the factories of every user dialog under their template names. Their messages
// go to owner; without one each dialog shows message boxes over itself.
void RegisterUserDialogs(Owner *owner = nullptr);

// The commands, as the diary window runs them by name. Command 57600: saves the open user,
// then the four wizard pages; 1 when a user was registered (then open, with no days).
int RunNewUserWizard(QWidget *parent);
// Command 32850: the profile amendment. 1 when registered.
int RunProfileAmendment(QWidget *parent);
// Command 32773: the input items, then the goals of items switched on (mode 3).
// 1 when something was registered, 0 nothing changed, -1 cancelled.
int RunInputItems(QWidget *parent);
// Commands 32848 (restart false; parameter 999: true) and 32782 (restart true): the two
// goal pages. 1 when the goals were registered.
int RunGoalPages(QWidget *parent, bool restart);
