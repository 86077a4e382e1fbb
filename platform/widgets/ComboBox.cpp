#include "platform/widgets/ComboBox.h"

#include "platform/keyboard/Shortcut.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace {
// Hands KEY's virtual-key code to HANDLER; true when the handler kept the
// key from the box (set the code to 0).
bool keptBack(const std::function<void(int &)> &handler, const QKeyEvent &key)
{
    int vk = Shortcut::virtualKeyFromQt(key.key());
    if (vk == 0 || !handler)
        return false;
    handler(vk);
    return vk == 0;
}
} // namespace

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Keys of the dropped-down list and double clicks in the edit field
    // are the box's own events.
    view()->installEventFilter(this);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this] {
        if (onClick)
            onClick();
    });
}

ComboBox::~ComboBox()
{
    view()->removeEventFilter(this);
    lineEdit()->removeEventFilter(this);
    disconnect(this, nullptr, this, nullptr);
    onKeyDown = nullptr;
    onKeyUp = nullptr;
    onClick = nullptr;
    onDblClick = nullptr;
}

bool ComboBox::lessThan(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

void ComboBox::setSorted(bool on)
{
    if (on == sorted_)
        return;
    sorted_ = on;
    if (on) {
        const QString chosen = currentIndex() >= 0 ? currentText() : QString();
        const bool hadChoice = currentIndex() >= 0;
        setItems(items());
        if (hadChoice)
            setCurrentIndex(findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
}

void ComboBox::setItems(const QStringList &list)
{
    QStringList ordered = list;
    if (sorted_)
        std::stable_sort(ordered.begin(), ordered.end(), lessThan);
    const QSignalBlocker block(this);
    clear();
    addItems(ordered);
    setCurrentIndex(-1);
}

QStringList ComboBox::items() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

bool ComboBox::droppedDown() const
{
    // The list lives in a popup window of its own, however it was closed.
    return view()->isVisible();
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && droppedDown()
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        int vk = Shortcut::virtualKeyFromQt(key->key());
        if (vk == Shortcut::VkEscape) {
            // Esc in the list is Esc in the box: the list closes and the
            // box's handler decides the rest. (The list closes itself on
            // the shortcut check that comes before the key.)
            key->accept();
            hidePopup();
            if (onKeyDown)
                onKeyDown(vk);
            return true;
        }
        if (event->type() == QEvent::KeyPress && vk != Shortcut::VkReturn
            && keptBack(onKeyDown, *key))
            return true;
    }
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        if (onDblClick)
            onDblClick();
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBox::keyPressEvent(QKeyEvent *event)
{
    if (keptBack(onKeyDown, *event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::keyReleaseEvent(QKeyEvent *event)
{
    if (keptBack(onKeyUp, *event)) {
        event->accept();
        return;
    }
    QComboBox::keyReleaseEvent(event);
}

void ComboBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QComboBox::mouseDoubleClickEvent(event);
    if (onDblClick)
        onDblClick();
}
