#include "editor/core/SettingsFile.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/ini/IniFile.h"

#include <exception>

QString SettingsFileName()
{
    return ProgramFile(QStringLiteral("Settings.ini"));
}

bool SettingsOperation(const std::function<void(IniFile &Ini)> &Operation)
{
    try {
        IniFile ini(SettingsFileName());
        Operation(ini);
        return true;
    } catch (const SilentAbort &) {
        throw; // a cancelled question ends the whole command
    } catch (const std::exception &) {
        return false; // nothing is shown: settings are kept where they can be
    }
}
