/*
 * Configures Pelago's copy of the shared text frame: Tab types a tab, a paste goes in at the
 * caret, and StripTags is the job.
 */
#include "utilities/pelago/Applic.h"

#include "utilities/pelago/TagRemoval.h"

FrameOptions PelagoOptions()
{
    FrameOptions options;
    options.program = QStringLiteral("Pelago");
    options.wantTabs = true;
    options.pasteAtCaret = true;
    return options;
}

TApp_Pelago::TApp_Pelago(QWidget *parent)
    : UtilityFrame(PelagoOptions(), &StripTags, parent)
{ }
