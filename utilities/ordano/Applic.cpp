/*
 * Builds Ordano's window: the utility frame named "Ordano", with SortEditorLines as its job.
 */
#include "utilities/ordano/Applic.h"

#include "utilities/ordano/LineSort.h"

FrameOptions OrdanoOptions()
{
    FrameOptions options;
    options.program = QStringLiteral("Ordano");
    return options;
}

TApp_Ordano::TApp_Ordano(QWidget *parent)
    : UtilityFrame(OrdanoOptions(), &SortEditorLines, parent)
{ }
