/*
 * Starts Ventrel by passing RunUtility the program name and a factory for its window.
 */
#include "utilities/frame/UtilityStart.h"
#include "utilities/ventrel/Applic.h"

#include <memory>

int main(int argc, char **argv)
{
    return RunUtility(
        argc, argv, QStringLiteral("Ventrel"), [] { return std::make_unique<TApp_Ventrel>(); });
}
