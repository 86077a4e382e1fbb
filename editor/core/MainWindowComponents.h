#pragma once

class ComboBox;
class QMenu;
class QTimer;
class QVBoxLayout;
class QWidget;
class RichEdit;
class Splitter;
class StatusBar;
struct MainWindowParts;

// The components of the main window, laid out as the window holds them:
// the client area's column holds the row of Panel1, Splitter1, the editing
// area RichEdit1, Splitter2 and Panel3, then the hidden control-character
// strip Panel2 with RichEdit3, the status bar StatusBar1 with its panels
// and the hidden progress strip StatusBar3. The auto-word picker ComboBox1
// floats over the client area, outside its layout; the print buffer
// RichEdit2, Timer1 and the two popup menus belong to the window. The main
// window and the stand-in that tests and benchmarks use are built by this
// one routine, so they cannot drift apart.
struct MainWindowComponents
{
    QWidget *ClientArea = nullptr;
    QVBoxLayout *Column = nullptr;
    QWidget *Panel1 = nullptr;
    Splitter *Splitter1 = nullptr;
    RichEdit *RichEdit1 = nullptr;
    Splitter *Splitter2 = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *Panel2 = nullptr;
    RichEdit *RichEdit3 = nullptr;
    StatusBar *StatusBar1 = nullptr;
    StatusBar *StatusBar3 = nullptr;
    ComboBox *ComboBox1 = nullptr;
    RichEdit *RichEdit2 = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    // Sets every component in PARTS.
    void putInto(MainWindowParts &parts) const;
};

// Builds the components into WINDOW, which owns them; the client area is
// for the window to place (a main window's central widget).
MainWindowComponents BuildMainWindowComponents(QWidget *window);

// The height in pixels the control-character strip STRIP needs for one line
// of its font: the font's height, the document margins, the text inset and
// the frame.
int StripHeightFor(const RichEdit &Strip);
