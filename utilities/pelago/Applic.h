#pragma once

#include "utilities/frame/UtilityFrame.h"

// Pelago's window: the text utilities' frame, whose job removes the tags of an HTML text; a paste
// goes in at the caret and the whole text is cleaned again, and the Tab key types a tab.
class TApp_Pelago : public UtilityFrame
{
    Q_OBJECT

public:
    explicit TApp_Pelago(QWidget *parent = nullptr);
};

// How Pelago's copy of the frame differs from the others.
FrameOptions PelagoOptions();
