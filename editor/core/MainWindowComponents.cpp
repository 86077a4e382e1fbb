/*
 * Builds the main window's widgets, layouts, timer and popup menus in one pass and hands their
 * pointers on to MainWindowParts. BuildMainWindowComponents parents everything to WINDOW or to the
 * client area, so Qt ownership frees it all with the window. putInto then copies the pointers into
 * the parts that the rest of the editor reaches through App. StripHeightFor sizes the
 * control-character strip from its font once the strip exists.
 */
#include "editor/core/MainWindowComponents.h"

#include "editor/core/MainWindowParts.h"
#include "editor/core/Tools_Statusbar.h"
#include "platform/richedit/RichEdit.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/Splitter.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtMath>

#include <algorithm>

int StripHeightFor(const RichEdit &Strip)
{
    // With a 15-pixel line, a document margin of 4, an inset of 1 at top and bottom and no frame,
    // the result is 15 + 8 + 1 + 1 + 0 = 25. qCeil rounds a fractional margin up so the line is
    // not clipped.
    const QFontMetrics metrics(Strip.document()->defaultFont());
    const QMargins inset = Strip.textInset();
    return metrics.height() + 2 * qCeil(Strip.document()->documentMargin()) + inset.top()
        + inset.bottom() + 2 * Strip.frameWidth();
}

MainWindowComponents BuildMainWindowComponents(QWidget *window)
{
    MainWindowComponents c;
    c.ClientArea = Named(new QWidget(window), "ClientArea");
    c.Column = new QVBoxLayout(c.ClientArea);
    c.Column->setContentsMargins(0, 0, 0, 0);
    c.Column->setSpacing(0);

    auto *row = new QWidget(c.ClientArea);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);

    c.Panel1 = Named(new QWidget(row), "Panel1");
    // Both the fixed width and the minimum width are 30, so the layout gives the left panel no
    // share of spare width.
    c.Panel1->setFixedWidth(30);
    c.Panel1->setMinimumWidth(30);
    c.Panel1->setAutoFillBackground(true);

    c.RichEdit1 = Named(new RichEdit(row), "RichEdit1");

    c.Splitter1 = Named(new Splitter(c.Panel1, row), "Splitter1");
    c.Splitter1->setMinimumResizedWidth(30);
    c.Splitter2 = Named(new Splitter(c.RichEdit1, row), "Splitter2");

    c.Panel3 = Named(new QWidget(row), "Panel3");
    c.Panel3->setAutoFillBackground(true);

    rowLayout->addWidget(c.Panel1);
    rowLayout->addWidget(c.Splitter1);
    // RichEdit1 and Panel3 both have stretch 1, so spare width is split evenly between the editing
    // area and the right panel, while Panel1 and the splitters keep only their own width.
    rowLayout->addWidget(c.RichEdit1, 1);
    rowLayout->addWidget(c.Splitter2);
    rowLayout->addWidget(c.Panel3, 1);
    // The window never grows to hold the writers-mode column: a column wider
    // than the window is cut off at the window's right edge.
    row->setMinimumWidth(1);

    c.Panel2 = Named(new QWidget(c.ClientArea), "Panel2");
    auto *strip = new QVBoxLayout(c.Panel2);
    strip->setContentsMargins(0, 1, 0, 1);
    c.RichEdit3 = Named(new RichEdit(c.Panel2), "RichEdit3");
    c.RichEdit3->setFrameShape(QFrame::NoFrame);
    // Read-only, with no wrapping and no scroll bars, the strip only displays a single line.
    c.RichEdit3->setReadOnly(true);
    c.RichEdit3->setWordWrap(false);
    c.RichEdit3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.RichEdit3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The button face behind the text, where the margins show it too.
    c.RichEdit3->setBackgroundRole(QPalette::Button);
    c.RichEdit3->viewport()->setBackgroundRole(QPalette::Button);
    strip->addWidget(c.RichEdit3);
    // At least as high as it was designed (17 and 19 pixels), and high
    // enough for a line of its font, descenders included.
    c.RichEdit3->setFixedHeight(std::max(17, StripHeightFor(*c.RichEdit3)));
    // The extra 2 pixels match the strip layout's 1-pixel margins above and below, so a 25-pixel
    // strip gives a 27-pixel panel.
    c.Panel2->setFixedHeight(c.RichEdit3->height() + 2);
    c.Panel2->hide();

    c.StatusBar1 = Named(new StatusBar(c.ClientArea), "StatusBar1");
    c.StatusBar3 = Named(new StatusBar(c.ClientArea), "StatusBar3");
    c.StatusBar3->addPanel(50, QStringLiteral("Replacing..."));
    c.StatusBar3->hide();
    CreateStatusBarPanels(c.StatusBar1);

    // Only the row stretches in height, and the strip and both status bars keep their own heights
    // below it.
    c.Column->addWidget(row, 1);
    c.Column->addWidget(c.Panel2);
    c.Column->addWidget(c.StatusBar1);
    c.Column->addWidget(c.StatusBar3);

    c.ComboBox1 = Named(new ComboBox(c.ClientArea), "ComboBox1");
    c.ComboBox1->setFixedWidth(185);
    c.ComboBox1->hide();

    c.RichEdit2 = Named(new RichEdit(window), "RichEdit2");
    c.RichEdit2->setFixedSize(25, 25);
    c.RichEdit2->setWordWrap(false);
    c.RichEdit2->hide();

    c.Timer1 = Named(new QTimer(window), "Timer1");
    // As a single-shot timer it fires once, 100 ms after each start, and starting it again before
    // then pushes the timeout back.
    c.Timer1->setSingleShot(true);
    c.Timer1->setInterval(100);

    c.PopupMenu1 = Named(new QMenu(window), "PopupMenu1");
    c.PopupMenu2 = Named(new QMenu(window), "PopupMenu2");
    return c;
}

// ClientArea and Column are not copied, so they stay with the caller.
void MainWindowComponents::putInto(MainWindowParts &parts) const
{
    parts.RichEdit1 = RichEdit1;
    parts.RichEdit2 = RichEdit2;
    parts.RichEdit3 = RichEdit3;
    parts.StatusBar1 = StatusBar1;
    parts.StatusBar3 = StatusBar3;
    parts.Panel1 = Panel1;
    parts.Panel2 = Panel2;
    parts.Panel3 = Panel3;
    parts.Splitter1 = Splitter1;
    parts.Splitter2 = Splitter2;
    parts.Timer1 = Timer1;
    parts.ComboBox1 = ComboBox1;
    parts.PopupMenu1 = PopupMenu1;
    parts.PopupMenu2 = PopupMenu2;
}
