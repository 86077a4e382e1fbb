/*
 * Starts a utility. It records the raw arguments, builds the application from the arguments the
 * toolkit may see, and applies the focus style. It then looks up the program's entry and settles
 * single start. Only then are the program's title and icon set, the one window made and shown, and
 * the message loop run; ClaimStart and PrepareApplication are those steps in that order.
 */
#include "utilities/frame/UtilityStart.h"

#include "platform/core/CommandLine.h"
#include "platform/widgets/FocusStyle.h"
#include "utilities/frame/SingleStart.h"
#include "utilities/frame/UtilityInfo.h"

#include "platform/appicon/AppIcon.h"

#include <QApplication>
#include <QWidget>

bool ClaimStart(const UtilityInfo &info, std::unique_ptr<SingleStart> &single)
{
    // Any channel from an earlier call is dropped first, so SINGLE is empty on every false return
    // and for programs without the rule.
    single.reset();
    if (!info.singleStart)
        return true;
    single = std::make_unique<SingleStart>(info.windowClass);
    if (single->claim())
        return true;
    single.reset();
    return false;
}

void PrepareApplication(const UtilityInfo &info)
{
    QApplication::setApplicationName(info.name);
    SetApplicationIcon();
}

int RunUtility(int &argc, char **argv, const QString &program,
    const std::function<std::unique_ptr<QWidget>()> &createWindow)
{
    // The file to open is taken from the arguments as given: the toolkit
    // sees none of them, so a file named like one of its options still opens.
    SetProgramArguments(ArgumentsAsGiven(argc, argv));
    // The toolkit's argument copy is declared before the QApplication, so it outlives the
    // application, which keeps the argc reference and argv it is given.
    ToolkitArguments toolkit(argc, argv);
    QApplication app(toolkit.argc(), toolkit.argv());
    UseFocusStyle();
    const UtilityInfo info = FindUtility(program);

    std::unique_ptr<SingleStart> single;
    // A running copy was found, so this start ends with code 0 and no window.
    if (!ClaimStart(info, single))
        return 0;

    PrepareApplication(info);
    std::unique_ptr<QWidget> window = createWindow();
    // A factory that yields no window ends the program with code 1.
    if (!window)
        return 1;
    if (single)
        single->setWindow(window.get());
    window->show();
    const int code = QApplication::exec();
    // The window is destroyed while the QApplication still exists.
    window.reset();
    return code;
}
