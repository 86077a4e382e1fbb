/*
 * Starts the Ordano utility, handing RunUtility a factory that builds its window.
 */
#include "utilities/frame/UtilityStart.h"
#include "utilities/ordano/Applic.h"

#include <memory>

int main(int argc, char **argv)
{
    return RunUtility(
        argc, argv, QStringLiteral("Ordano"), [] { return std::make_unique<TApp_Ordano>(); });
}
