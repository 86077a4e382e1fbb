#pragma once

#include "utilities/frame/UtilityFrame.h"

// Ordano's window: the text utilities' frame, whose job sorts the lines of the text.
class TApp_Ordano : public UtilityFrame
{
    Q_OBJECT

public:
    explicit TApp_Ordano(QWidget *parent = nullptr);
};

// How Ordano's copy of the frame differs from the others.
FrameOptions OrdanoOptions();
