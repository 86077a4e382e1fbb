#pragma once

#include "utilities/frame/UtilityFrame.h"

// Ventrel's window: the text utilities' frame, whose job re-wraps the text to a column width with
// an indentation; the first visible line stays in place.
class TApp_Ventrel : public UtilityFrame
{
    Q_OBJECT

public:
    explicit TApp_Ventrel(QWidget *parent = nullptr);
};

// How Ventrel's copy of the frame differs from the others.
FrameOptions VentrelOptions();
