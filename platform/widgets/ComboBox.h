#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>

// A drop-down combo box with an edit field, as the program's windows use
// it: a sorted flag that keeps the list in alphabetical order, the key and
// click events of the box with virtual-key codes, and whether its list is
// dropped down.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget *parent = nullptr);
    ~ComboBox() override;

    // Sorted: the list stands in alphabetical order, letter case aside, and
    // items added later take their place in it. Switching it on sorts the
    // present items; switching it off keeps their order.
    bool sorted() const { return sorted_; }
    void setSorted(bool on);
    // Replaces the list with ITEMS (in that order, or sorted) and chooses
    // no entry.
    void setItems(const QStringList &items);
    QStringList items() const;

    bool droppedDown() const;

    // Key down and key up with the key's virtual-key code; a handler that
    // sets the code to 0 keeps the key from the box. Keys of the dropped-
    // down list reach key down too.
    std::function<void(int &virtualKey)> onKeyDown;
    std::function<void(int &virtualKey)> onKeyUp;
    // The user chose an entry (a click in the list, Enter there, or the
    // arrow keys while the list is closed); the list has closed by then.
    std::function<void()> onClick;
    std::function<void()> onDblClick;

    // The alphabetical order of a sorted list: letter case aside, ties in
    // a fixed order.
    static bool lessThan(const QString &a, const QString &b);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool sorted_ = false;
};
