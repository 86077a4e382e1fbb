#pragma once

#include <QProxyStyle>

// The toolkit's own look with the keyboard focus always in sight. A button
// with the focus carries a dotted rectangle inside its frame, so that it
// never looks like the default button, which the frame alone marks; the
// focus frames of the other controls are drawn however the focus came to
// them, not only after a key moved it.
class FocusStyle : public QProxyStyle
{
public:
    FocusStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget = nullptr) const override;
};

// Gives the running application the focus style; call it once the
// application object exists, before the first window is built.
void UseFocusStyle();
