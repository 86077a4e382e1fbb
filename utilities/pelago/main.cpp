/*
 * Starts the Pelago utility, handing RunUtility a factory that builds its window.
 */
#include "utilities/frame/UtilityStart.h"
#include "utilities/pelago/Applic.h"

#include <memory>

int main(int argc, char **argv)
{
    return RunUtility(
        argc, argv, QStringLiteral("Pelago"), [] { return std::make_unique<TApp_Pelago>(); });
}
