/*
 * Starts Specimo by passing RunUtility the program name and a factory for its window.
 */
#include "utilities/frame/UtilityStart.h"
#include "utilities/specimo/SpecimoWindowUnit.h"

#include <memory>

int main(int argc, char **argv)
{
    return RunUtility(
        argc, argv, QStringLiteral("Specimo"), [] { return std::make_unique<TApp_Specimo>(); });
}
