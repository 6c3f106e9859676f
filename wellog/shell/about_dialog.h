#pragma once

// The about box, registered as the dialog "IDD_ABOUTBOX".
void RegisterShellDialogs();
