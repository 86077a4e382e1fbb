#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QListWidget;
class QMenu;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class RichEdit;

// Specimo's window: the installed fonts, each drawn in its own face; the
// sample of the selected fonts is copied or printed.
class TApp_Specimo : public QWidget
{
    Q_OBJECT

public:
    explicit TApp_Specimo(QWidget *parent = nullptr);
    ~TApp_Specimo() override;

    // Fills the list of fonts (once, at creation).
    void FormCreate();
    // Focuses the list on its first entry, selecting nothing, and sets the
    // caption from it.
    void FormShow();
    // Sets the caption from the focused entry.
    void ListBox1Click();
    void DrawItem(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void ListBox1MeasureItem(int index, int &height) const;

    // Fills the sample buffer with the sample of the selected fonts.
    void BuildSample(bool ForPrinting);

    void Action_SelectAllExecute();
    void Action_CopyExecute();
    void Action_PrintExecute();
    void Action1Execute();

    QListWidget *ListBox1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    RichEdit *RichEdit1 = nullptr;
    QAction *Action_SelectAll = nullptr;
    QAction *Action_Copy = nullptr;
    QAction *Action_Print = nullptr;
    QAction *Action1 = nullptr;
    QAction *Action_Close = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    mutable QList<int> itemHeights_;
    bool shown_ = false;
};
