#pragma once

#include <QString>

// The folder of the running program file. Every own file of a program
// (settings, language files, lists, data and work files) lies here.
// Tests point it at a temporary folder of their own.
QString ProgramFolder();

// Full path of NAME inside the program folder.
QString ProgramFile(const QString &name);

// Replaces the program folder; an empty path returns to the real one.
void SetProgramFolder(const QString &folder);
