#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class SingleStart;
struct UtilityInfo;

// Whether this start of INFO's program goes on: always for a program without
// the single-start rule; for one with it, true for the first copy (SINGLE then
// holds its channel and must live as long as the window) and false when a
// running copy was found and woken up.
bool ClaimStart(const UtilityInfo &info, std::unique_ptr<SingleStart> &single);

// Titles the application with INFO's program name and gives its windows the
// programs' icon.
void PrepareApplication(const UtilityInfo &info);

// The start of every utility: the application object is set up; a program
// with the single-start rule hands over to its running copy and ends when
// there is one; otherwise the application is titled with the program's name,
// CREATEWINDOW makes the one window, which is shown, and the message loop
// runs until it closes. Returns the program's exit code.
//
//     int main(int argc, char **argv)
//     {
//         return RunUtility(argc, argv, QStringLiteral("Ventrel"),
//                           [] { return std::make_unique<TApp_Ventrel>(); });
//     }
int RunUtility(int &argc, char **argv, const QString &program,
    const std::function<std::unique_ptr<QWidget>()> &createWindow);
