#include "editor/dialogs/EditorDialog.h"

#include "editor/core/Tools_Other.h"
#include "platform/formats/Integers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <stdexcept>

namespace {
// The property of a box's list that names its box.
constexpr char DropDownBox[] = "talveroDropDownBox";
} // namespace

EditorDialog::EditorDialog(const QString &name, const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
}

void EditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A button with the focus answers Enter; the default button answers it
    // while no other button has the focus.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    // The boxes' lists and edit fields exist once the window's controls do.
    for (QComboBox *box : findChildren<QComboBox *>()) {
        // The box hands keys to its edit field directly: both are watched.
        QWidget *parts[] = {box->view(), box, box->lineEdit()};
        for (QWidget *part : parts) {
            if (part && !part->property(DropDownBox).isValid()) {
                part->setProperty(DropDownBox, QVariant::fromValue<QObject *>(box));
                part->installEventFilter(this);
            }
        }
    }
    // A window the window system shows again (restored with the main
    // window) keeps what it holds: only showing it runs its opening.
    if (event->spontaneous())
        return;
    FitContents();
    CenterOnMainWindow(this);
    FormShow();
}

bool EditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *box = qobject_cast<QComboBox *>(watched->property(DropDownBox).value<QObject *>());
        const bool inList = box && watched == box->view();
        if (inList && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // The key is the list's, however the window would take it.
            key->accept();
            box->hidePopup();
            return true;
        }
        if (box && !inList && box->isEditable() && type == QEvent::KeyPress && IsEnterKey(key)
            && !box->view()->isVisible()) {
            // Enter in a box's edit field is the window's (its default
            // button), as in every other field: the field would take it to
            // accept the entry its completion offers, after Tab selected the
            // text.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool IsEnterKey(const QKeyEvent *Event)
{
    const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
    return (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && mods == 0;
}

int ReadWholeNumber(const QString &Text)
{
    const std::optional<qint32> number = ParseWholeNumber(Text);
    if (!number)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid integer value.").arg(Text).toStdString());
    return *number;
}

bool KeyFilterDrops(const QKeyEvent *Event, void (*Filter)(QChar &))
{
    const QString text = Event->text();
    if (text.size() != 1 || !text.at(0).isPrint()
        || (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QChar key = text.at(0);
    Filter(key);
    return key.isNull();
}

QAction *WindowKeyAction(const QString &Name, const QKeySequence &Key, QWidget *Window)
{
    auto *action = new QAction(Window);
    action->setObjectName(Name);
    action->setShortcut(Key);
    action->setShortcutContext(Qt::WindowShortcut);
    Window->addAction(action);
    return action;
}

EditBoxChanges::EditBoxChanges(QComboBox *box, std::function<void()> changed)
    : QObject(box)
    , box_(box)
    , applied_(box->currentText())
    , changed_(std::move(changed))
{
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] {
        applied_ = box_->currentText();
        changed_();
    });
    connect(box, &QComboBox::activated, this, [this] {
        if (box_->currentText() == applied_)
            return;
        applied_ = box_->currentText();
        changed_();
    });
}

void EditBoxChanges::markApplied()
{
    applied_ = box_->currentText();
}

QLabel *NamedLabel(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *label = new QLabel(Caption, Parent);
    label->setObjectName(Name);
    return label;
}

QPushButton *NamedButton(const QString &Name, const QString &Caption, QWidget *Parent)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    return button;
}

QComboBox *NamedEditBox(const QString &Name, QWidget *Parent)
{
    auto *box = new QComboBox(Parent);
    box->setObjectName(Name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(10);
    return box;
}
