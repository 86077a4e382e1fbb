/*
 * Shows the installed font families in a list, each entry drawn in its own face, and builds a
 * sample from the selected entries to copy or print. A delegate routes the painting and sizing of
 * entries to DrawItem and ListBox1MeasureItem, which caches heights in itemHeights_, sized by
 * FormCreate. Commands run through RunCommand. Copy and Print both call BuildSample, which gathers
 * the selected names into the hidden ListBox2 and appends each SamplePiece, in its own font, to
 * the hidden RichEdit1 before the buffer is copied or printed.
 */
#include "utilities/specimo/SpecimoWindowUnit.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/SilentAbort.h"
#include "platform/formats/FontNames.h"
#include "platform/print/Printer.h"
#include "platform/richedit/RichEdit.h"
#include "utilities/frame/AboutBox.h"
#include "utilities/specimo/SpecimoSample.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStyledItemDelegate>

namespace {
constexpr int kClientWidth = 302;
constexpr int kClientHeight = 378;

// Hands drawing and measuring of the font entries to the window.
class FontItemDelegate : public QStyledItemDelegate
{
public:
    // The window is the delegate's parent, so the window deletes it.
    explicit FontItemDelegate(TApp_Specimo *window)
        : QStyledItemDelegate(window)
        , window_(window)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        window_->DrawItem(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        int height = 0;
        window_->ListBox1MeasureItem(index.row(), height);
        // The width follows the view; only the height varies from entry to entry.
        return QSize(option.rect.width(), height);
    }

private:
    const TApp_Specimo *window_;
};

} // namespace

// The window has a title, a system menu and a close button, but no minimize or maximize button.
TApp_Specimo::TApp_Specimo(QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("App_Specimo"));
    setWindowTitle(QStringLiteral("Specimo"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);
    setFixedSize(kClientWidth, kClientHeight);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The list fills the whole client area.
    ListBox1->setGeometry(rect());
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Entries differ in height, since each one is measured in its own face.
    ListBox1->setUniformItemSizes(false);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setItemDelegate(new FontItemDelegate(this));
    // The list has no menu of its own, so a right click reaches the window's contextMenuEvent.
    ListBox1->setContextMenuPolicy(Qt::NoContextMenu);
    // The title follows both keyboard moves and clicks.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });

    // A hidden buffer in which samples are built.
    RichEdit1 = new RichEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVisible(false);
    RichEdit1->setWordWrap(false);
    RichEdit1->setDefaultFont(QLatin1String(kBufferFont), kBufferPoints);

    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setVisible(false);

    auto *actionList = new QObject(this);
    actionList->setObjectName(QStringLiteral("ActionList1"));
    Action_SelectAll = AddWindowCommand(this, actionList, "Action_SelectAll",
        QStringLiteral("&Select all"), QKeySequence(Qt::CTRL | Qt::Key_A));
    Action_Copy = AddWindowCommand(this, actionList, "Action_Copy", QStringLiteral("&Copy sample"),
        QKeySequence(Qt::CTRL | Qt::Key_C));
    Action_Print = AddWindowCommand(this, actionList, "Action_Print",
        QStringLiteral("&Print sample..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    Action1
        = AddWindowCommand(this, actionList, "Action1", QStringLiteral("&Info..."), QKeySequence());
    Action_Close = AddCloseOnEscape(this);
    // Each command's handler runs inside RunCommand.
    const auto handle = [this](QAction *action, void (TApp_Specimo::*handler)()) {
        connect(action, &QAction::triggered, this,
            [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
    };
    handle(Action_SelectAll, &TApp_Specimo::Action_SelectAllExecute);
    handle(Action_Copy, &TApp_Specimo::Action_CopyExecute);
    handle(Action_Print, &TApp_Specimo::Action_PrintExecute);
    handle(Action1, &TApp_Specimo::Action1Execute);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Action_SelectAll);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Action_Copy);
    PopupMenu1->addAction(Action_Print);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(Action1);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The list is filled during construction; FormShow picks the first row on the first show.
    FormCreate();
}

TApp_Specimo::~TApp_Specimo() = default;

void TApp_Specimo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show runs FormShow.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TApp_Specimo::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

void TApp_Specimo::FormCreate()
{
    ListBox1->clear();
    ListBox1->addItems(BuildFontList(InstalledFontFamilies()));
    // Each entry starts at zero, which ListBox1MeasureItem reads as not yet measured.
    itemHeights_.fill(0, ListBox1->count());
}

void TApp_Specimo::FormShow()
{
    ListBox1->setFocus();
    // NoUpdate moves the current row without changing the selection.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // With an empty list the title becomes "Specimo - ".
    ListBox1Click();
}

void TApp_Specimo::ListBox1Click()
{
    const QListWidgetItem *focused = ListBox1->currentItem();
    setWindowTitle(QStringLiteral("Specimo - ") + (focused ? focused->text() : QString()));
}

void TApp_Specimo::ListBox1MeasureItem(int index, int &height) const
{
    // Measuring loads the face, so each entry is measured once.
    if (index < 0 || index >= itemHeights_.size()) {
        // A row out of range gets the height of the face built from an empty name.
        height = ListItemHeight(QString());
        return;
    }
    if (itemHeights_.at(index) == 0)
        itemHeights_[index] = ListItemHeight(ListBox1->item(index)->text());
    height = itemHeights_.at(index);
}

void TApp_Specimo::DrawItem(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &colors = ListBox1->palette();
    painter->save();
    painter->fillRect(option.rect, selected ? colors.highlight() : colors.base());
    painter->setPen(selected ? colors.highlightedText().color() : colors.text().color());
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->setFont(ListItemFont(name));
    // The text is inset by one pixel from the top and left edges.
    painter->drawText(
        option.rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(ListBox1);
        focus.rect = option.rect;
        focus.backgroundColor = selected ? colors.highlight().color() : colors.base().color();
        ListBox1->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, ListBox1);
    }
    painter->restore();
}

void TApp_Specimo::BuildSample(bool ForPrinting)
{
    // Both hidden buffers are cleared, so each sample starts empty.
    ListBox2->clear();
    RichEdit1->clear();
    // Selected names are collected in list order, not in the order the user picked them.
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->isSelected())
            ListBox2->addItem(ListBox1->item(row)->text());
    }
    QStringList fonts;
    for (int row = 0; row < ListBox2->count(); ++row)
        fonts.append(ListBox2->item(row)->text());

    // This call throws when the sample file exists but cannot be read; the exception leaves the
    // command inside RunCommand.
    const QStringList lines = SampleLines(ProgramFile(SampleFileName()), ForPrinting);
    for (const SamplePiece &piece : SamplePieces(fonts, lines, ForPrinting)) {
        // Each addition goes to the end of the buffer in its own format.
        RichEdit1->setSelStart(RichEdit1->textLength());
        RichEdit::CharAttributes format;
        format.fontName = piece.fontName;
        format.size = piece.points;
        // Only the font name and size are set for each piece.
        RichEdit1->setSelAttributes(format, RichEdit::FieldFontName | RichEdit::FieldSize);
        RichEdit1->replaceSelection(piece.text);
    }
}

void TApp_Specimo::Action_SelectAllExecute()
{
    // Repainting is paused while every entry is selected.
    ListBox1->setUpdatesEnabled(false);
    ListBox1->selectAll();
    ListBox1->setUpdatesEnabled(true);
}

void TApp_Specimo::Action_CopyExecute()
{
    // Built without the print prefix and without the leading empty lines.
    BuildSample(false);
    RichEdit1->selectAll();
    RichEdit1->copy();
}

void TApp_Specimo::Action_PrintExecute()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Specimo"));
    // The sample is built only after the dialog is accepted, so a cancel leaves the buffer as it
    // was.
    if (!ExecutePrintDialog(printer, this))
        return;
    BuildSample(true);
    PrintWholeDocument(printer, *RichEdit1->document(), printer.docName());
}

void TApp_Specimo::Action1Execute()
{
    ShowAboutBox(this, QStringLiteral("Specimo"));
}
