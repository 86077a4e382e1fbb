/*
 * Builds Ventrel's window on the shared utility frame, with its own options and AdjustLineBreaks
 * as the frame's job.
 */
#include "utilities/ventrel/Applic.h"

#include "utilities/ventrel/LineWrap.h"

FrameOptions VentrelOptions()
{
    FrameOptions options;
    options.program = QStringLiteral("Ventrel");
    options.keepFirstVisibleLine = true;
    return options;
}

TApp_Ventrel::TApp_Ventrel(QWidget *parent)
    : UtilityFrame(VentrelOptions(), &AdjustLineBreaks, parent)
{ }
