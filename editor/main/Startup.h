#pragma once

#include <QStringList>

// The editor's start-up: the main window, then the dialog windows in their
// fixed order, the About box last (its create handler is the late start-up).
// ARGUMENTS are the command-line arguments after the program name.
void CreateEditorWindows(const QStringList &arguments);

// Frees every window (tests; the program ends with the application).
void DestroyEditorWindows();

// The program: application object, windows, message loop.
int RunEditor(int argc, char **argv);
