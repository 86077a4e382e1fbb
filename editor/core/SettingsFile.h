#pragma once

#include <QString>

#include <functional>

class IniFile;

// "Settings.ini" in the program folder.
QString SettingsFileName();

// Runs one settings operation on its own IniFile object for the settings
// file (which it reads once, however many keys it reads). An error inside it
// (a write refused or failed, anything else thrown but the silent abort)
// ends the operation silently: what it did before keeps its effect, the
// rest is skipped.
// Returns false when it ended that way.
bool SettingsOperation(const std::function<void(IniFile &Ini)> &Operation);
