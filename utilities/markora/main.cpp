/*
 * Runs Markora by handing RunUtility its name and a factory for its window.
 */
#include "utilities/frame/UtilityStart.h"
#include "utilities/markora/Applic.h"

int main(int argc, char **argv)
{
    return RunUtility(
        argc, argv, QStringLiteral("Markora"), [] { return std::make_unique<TApp_Markora>(); });
}
