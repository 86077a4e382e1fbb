/*
 * Draws the focus of a control that has it as though a key had moved it there: focus frames and
 * combo boxes are drawn from a copy of their option with the keyboard-focus-change flag set, and a
 * non-flat push button gets a dotted rectangle over the base style's button. Every other call goes
 * to the base style unchanged.
 */
#include "platform/widgets/FocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

FocusStyle::FocusStyle()
    : QProxyStyle()
{ }

namespace {
// OPTION as the style draws it once a key has moved the focus.
template<typename Option> Option ShowingFocus(const Option &option)
{
    // The caller's option is const, so the flag goes on a copy.
    Option shown = option;
    shown.state |= QStyle::State_KeyboardFocusChange;
    return shown;
}
} // namespace

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    // A focus frame is asked for only where there is a focus to show.
    if (element == PE_FrameFocusRect && (option->state & State_HasFocus)) {
        // Copying it as the focus-rect option keeps that option's extra fields; the plain copy
        // below holds only the base ones.
        if (const auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
            const QStyleOptionFocusRect shown = ShowingFocus(*focus);
            QProxyStyle::drawPrimitive(element, &shown, painter, widget);
        } else {
            const QStyleOption shown = ShowingFocus(*option);
            QProxyStyle::drawPrimitive(element, &shown, painter, widget);
        }
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
    const QWidget *widget) const
{
    // The base button is drawn first so that the dots lie on top of it.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus))
        return;
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (!button || (button->features & QStyleOptionButton::Flat))
        return;
    const QRect inside = subElementRect(SE_PushButtonFocusRect, button, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(button->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    // With a one-pixel pen the outline spans the width plus one pixel, so an inside rectangle of
    // 100 by 30 at 0,0 gives an outline from 1,1 to 98,28, one pixel within each edge.
    painter->drawRect(inside.adjusted(1, 1, -2, -2));
    painter->restore();
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ComboBox && (option->state & State_HasFocus)) {
        if (const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
            const QStyleOptionComboBox shown = ShowingFocus(*box);
            QProxyStyle::drawComplexControl(control, &shown, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void UseFocusStyle()
{
    QApplication::setStyle(new FocusStyle); // owned by the application
}
