/*
 * Reads five numbered settings into a fresh struct; the shared copy holds struct defaults until a
 * caller assigns that result through the returned reference.
 */
#include "wellog/resources/program_switches.h"

#include <string>

#include "platform/settings.h"

StartupSwitches LoadStartupSwitches()
{
    StartupSwitches switches;
    const int defaults[5] = {1, 0, 1, 1, 1};
    for (int i = 0; i < 5; ++i)
        switches.check[i] = ReadSettingInt(SettingsScope::Machine, "SystemCheck" + std::to_string(i + 1), defaults[i]);
    return switches;
}

StartupSwitches &ProgramSwitches()
{
    static StartupSwitches switches;
    return switches;
}
