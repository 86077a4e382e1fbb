/*
 * Glyphora's entry point hands the arguments and a factory for its window to RunUtility.
 */
#include "utilities/frame/UtilityStart.h"
#include "utilities/glyphora/Applic.h"

#include <memory>

int main(int argc, char **argv)
{
    return RunUtility(
        argc, argv, QStringLiteral("Glyphora"), [] { return std::make_unique<TApp_Glyphora>(); });
}
