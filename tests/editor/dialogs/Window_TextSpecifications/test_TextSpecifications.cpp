/*
 * Checks the text specifications window against a real editing area, first the rule
 * FontSizeToApply keeps on its own, then with the fixture's two differently formatted words
 * selected. Each test shows the form and calls FormActivate to fill the boxes from the selection.
 * It then works the boxes as a user would and reads back the selection's attributes, the
 * document's RTF, the reported errors and UndoLevelsStored. The window reaches the editor through
 * the global Form_TextSpecifications, and the fixture's undo store counts the levels each gesture
 * stored.
 */
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/dialogs/Window_TextSpecifications.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Sizes from 1 to 1638 pass unchanged and return true; below 1 the call returns false and leaves
// SIZE as it was, here 0; above 1638, up to the largest int, it returns true with SIZE set to
// 1638, so 1639 gives true and 1638.
TEST(FontSize, SizesBelowOnePointAreIgnoredAndLargeOnesClamped)
{
    const struct
    {
        int points;
        bool applied;
        double size;
    } cases[] = {
        {-5, false, 0},
        {0, false, 0},
        {1, true, 1},
        {12, true, 12},
        {1638, true, 1638},
        {1639, true, 1638},
        {2147483647, true, 1638},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        // Reset for each case, so a case that is not applied shows SIZE left untouched at 0.
        double size = 0;
        EXPECT_EQ(FontSizeToApply(c.points, size), c.applied);
        EXPECT_EQ(size, c.size);
    }
}

// "one two" in the editing area, the first word bold and 10-point, the
// second plain and 14-point, both selected; the window over it.
class FontDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parts = std::make_unique<EditorParts>(QSize(400, 300));
        edit = parts->edit();
        edit->setText(QStringLiteral("one two"));
        RichEdit::CharAttributes attrs;
        attrs.bold = true;
        attrs.size = 10;
        // setSelection takes a start and a length: (0, 3) is "one", (3, 4) is " two" with its
        // space, and (0, 7) below is the whole text.
        edit->setSelection(0, 3);
        edit->setSelAttributes(attrs, RichEdit::FieldBold | RichEdit::FieldSize);
        attrs.bold = false;
        attrs.size = 14;
        edit->setSelection(3, 4);
        edit->setSelAttributes(attrs, RichEdit::FieldBold | RichEdit::FieldSize);
        edit->setSelection(0, 7);
        parts->show();
        form = std::make_unique<TForm_TextSpecifications>();
        // The window's code reaches the form through this global, so it is set before any test
        // shows the form and cleared in TearDown before the form is destroyed.
        Form_TextSpecifications = form.get();
        // Reported errors are collected in ERRORS, so tests can compare the exact messages.
        SetErrorReporter([this](const QString &message) { errors << message; });
        ASSERT_TRUE(InitUndo(20));
        MultipleUndoEnabled = true;
    }
    void TearDown() override
    {
        MultipleUndoEnabled = false;
        FreeUndo();
        SetErrorReporter(nullptr);
        Form_TextSpecifications = nullptr;
        form.reset();
        parts.reset();
        // Back to 0, so the next test's first activation counts as 1 again.
        FontDialogLoaded = 0;
    }
    // Types TEXT into the size box as the user does, one key at a time.
    void TypeSize(const QString &Text)
    {
        // Selecting everything first makes the first keystroke replace what the box shows.
        form->ComboBox2->lineEdit()->selectAll();
        // One key at a time, each its own change of the text: "12" stores two undo levels, one for
        // "1" and one for "12".
        for (QChar c : Text)
            QTest::keyClicks(form->ComboBox2->lineEdit(), QString(c));
    }
    std::unique_ptr<EditorParts> parts;
    RichEdit *edit = nullptr;
    std::unique_ptr<TForm_TextSpecifications> form;
    QStringList errors;
};

TEST_F(FontDialog, MixedSelectionShowsGreyedAndEmptyBoxesAndActivatingChangesNothing)
{
    // Kept to prove that filling the window leaves the RTF byte for byte the same.
    const QByteArray before = edit->rtf();
    form->show();
    form->FormActivate();
    EXPECT_EQ(FontDialogLoaded, 1);
    // One word bold and one plain give the greyed third state.
    EXPECT_EQ(form->CheckBox1->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(form->CheckBox2->checkState(), Qt::Unchecked);
    // 10 and 14 points differ, so no size is shown; both words share one face, so a name is.
    EXPECT_TRUE(form->ComboBox2->currentText().isEmpty());
    EXPECT_FALSE(form->ComboBox1->currentText().isEmpty());
    EXPECT_EQ(UndoLevelsStored(), 0);
    EXPECT_EQ(edit->rtf(), before);

    // Two faces give an empty name box, two colours black.
    RichEdit::CharAttributes attrs;
    attrs.fontName = QStringLiteral("Courier New");
    attrs.color = QColor(Qt::red);
    edit->setSelection(0, 3);
    edit->setSelAttributes(attrs, RichEdit::FieldFontName | RichEdit::FieldColor);
    edit->setSelection(0, 7);
    form->FormActivate();
    EXPECT_TRUE(form->ComboBox1->currentText().isEmpty());
    EXPECT_EQ(form->SelectedColor(), QColor(Qt::black));
    EXPECT_EQ(UndoLevelsStored(), 0);
}

TEST_F(FontDialog, ClickOnAGreyedStyleBoxMakesTheWholeSelectionBold)
{
    form->show();
    form->FormActivate();
    ASSERT_EQ(form->CheckBox1->checkState(), Qt::PartiallyChecked);
    // From the greyed state one click goes to Checked and makes both words bold, one undo level.
    form->CheckBox1->click();
    EXPECT_EQ(form->CheckBox1->checkState(), Qt::Checked);
    auto attrs = edit->selAttributes();
    EXPECT_TRUE(attrs.bold && attrs.boldConsistent);
    EXPECT_EQ(UndoLevelsStored(), 1);
    // The second click unchecks, making the whole selection plain with a second level; it does not
    // go back to the greyed state.
    form->CheckBox1->click();
    attrs = edit->selAttributes();
    EXPECT_TRUE(!attrs.bold && attrs.boldConsistent);
    EXPECT_EQ(UndoLevelsStored(), 2);
}

TEST_F(FontDialog, TypedSizeAppliesKeystrokeByKeystroke)
{
    form->show();
    form->FormActivate();
    TypeSize(QStringLiteral("12"));
    EXPECT_TRUE(errors.isEmpty());
    auto attrs = edit->selAttributes();
    EXPECT_TRUE(attrs.sizeConsistent);
    EXPECT_EQ(attrs.size, 12);
    EXPECT_EQ(UndoLevelsStored(), 2);

    // Letters are not applied: each keystroke stores its level, then fails
    // with the conversion message.
    const QByteArray before = edit->rtf();
    TypeSize(QStringLiteral("abc"));
    EXPECT_EQ(errors,
        QStringList({"'a' is not a valid integer value.", "'ab' is not a valid integer value.",
            "'abc' is not a valid integer value."}));
    // The 2 levels of "12" plus one for each of the three letters.
    EXPECT_EQ(UndoLevelsStored(), 5);
    EXPECT_EQ(edit->rtf(), before);

    // Choosing from the list applies the chosen size.
    form->ComboBox2->setCurrentIndex(form->ComboBox2->findText(QStringLiteral("14")));
    // setCurrentIndex emits no activated signal, which Qt sends only for a user's choice, so the
    // test emits it with the index now shown.
    Q_EMIT form->ComboBox2->activated(form->ComboBox2->currentIndex());
    EXPECT_EQ(edit->selAttributes().size, 14);
}

TEST_F(FontDialog, ChoosingAColourAppliesItWithoutAnUndoLevelAndFillingAppliesNone)
{
    RichEdit::CharAttributes red;
    red.color = QColor(Qt::red);
    edit->setSelection(0, 3);
    edit->setSelAttributes(red, RichEdit::FieldColor);
    edit->setSelection(0, 7);
    form->show();
    form->FormActivate();
    // Filling shows black for the mixed colours but keeps them.
    EXPECT_FALSE(edit->selAttributes().colorConsistent);

    const int blue = form->ColorBox1->findText(QStringLiteral("Blue"));
    form->ColorBox1->setCurrentIndex(blue);
    Q_EMIT form->ColorBox1->activated(blue);
    const auto attrs = edit->selAttributes();
    EXPECT_TRUE(attrs.colorConsistent);
    EXPECT_EQ(attrs.color, QColor(Qt::blue));
    // Unlike the style and size boxes, a colour choice stores no undo level.
    EXPECT_EQ(UndoLevelsStored(), 0);

    // A colour not in the list is shown as the custom entry.
    edit->setSelAttributes(red, RichEdit::FieldColor);
    red.color = QColor(0x12, 0x34, 0x56);
    edit->setSelAttributes(red, RichEdit::FieldColor);
    form->FormActivate();
    // The custom entry is the last one of the colour box.
    EXPECT_EQ(form->ColorBox1->currentIndex(), form->ColorBox1->count() - 1);
    EXPECT_EQ(form->SelectedColor(), QColor(0x12, 0x34, 0x56));
}

TEST_F(FontDialog, TypedNameIsAppliedAsTyped)
{
    form->show();
    form->FormActivate();
    form->ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(form->ComboBox1->lineEdit(), QStringLiteral("Serif"));
    const auto attrs = edit->selAttributes();
    EXPECT_TRUE(attrs.fontNameConsistent);
    EXPECT_EQ(attrs.fontName, QStringLiteral("Serif"));
    // One level per letter of "Serif", as each keystroke applies the name typed so far.
    EXPECT_EQ(UndoLevelsStored(), 5);
}

} // namespace

namespace {

// The whole text in one face of the list at 10 points, the window over it
// with the keyboard: what the user does in the boxes stores one undo level
// and one change of the document per change, and nothing for the rest.
TEST_F(FontDialog, OneChangeIsOneUndoLevelAndMovingAboutIsNone)
{
    // Not the first face: filling the list chooses that one.
    const QStringList faces = QFontDatabase::families();
    // value gives an empty string on an empty list, which the next line turns into a failure.
    const QString face = faces.value(faces.size() / 2);
    ASSERT_FALSE(face.isEmpty());
    const struct
    {
        const char *name;
        std::function<void(TForm_TextSpecifications &)> gesture;
        // Levels the gesture must store; more than 0 also means the document must end up modified.
        int levels;
        double size; // of the selection afterwards
    } cases[] = {
        {"Tab from the name box",
            [](TForm_TextSpecifications &f) {
                f.ComboBox1->setFocus();
                QTest::keyClick(f.ComboBox1, Qt::Key_Tab);
            },
            0, 10},
        {"click into the size box",
            [](TForm_TextSpecifications &f) {
                f.ComboBox1->setFocus();
                QTest::mouseClick(f.ComboBox2->lineEdit(), Qt::LeftButton);
            },
            0, 10},
        {"click into the colour box",
            [](TForm_TextSpecifications &f) {
                f.ComboBox1->setFocus();
                f.ColorBox1->setFocus(Qt::MouseFocusReason);
            },
            0, 10},
        {"typing 1 and 2, then leaving the box",
            [this](TForm_TextSpecifications &f) {
                f.ComboBox2->setFocus();
                TypeSize(QStringLiteral("12"));
                // Leaving the box must add no third level: the two keystrokes already applied 12.
                f.ComboBox1->setFocus();
            },
            2, 12},
        {"choosing 14 from the list with the mouse",
            [](TForm_TextSpecifications &f) {
                f.ComboBox2->setFocus();
                f.ComboBox2->showPopup();
                QAbstractItemView *list = f.ComboBox2->view();
                const QModelIndex item
                    = list->model()->index(f.ComboBox2->findText(QStringLiteral("14")), 0);
                // The entry for 14 is clicked in the open popup at the centre of its rectangle.
                QTest::mouseClick(
                    list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
            },
            1, 14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh undo store, so each case counts from 0.
        FreeUndo();
        ASSERT_TRUE(InitUndo(20));
        RichEdit::CharAttributes attrs;
        attrs.fontName = face;
        attrs.size = 10;
        edit->setSelection(0, 7);
        edit->setSelAttributes(attrs, RichEdit::FieldFontName | RichEdit::FieldSize);
        // Cleared, so the modified flag afterwards shows only the gesture.
        edit->setModified(false);
        form->show();
        // Keyboard focus and Tab need the form to be the active window.
        QApplication::setActiveWindow(form.get());
        form->FormActivate();
        ASSERT_EQ(form->ComboBox1->currentText(), face);
        ASSERT_EQ(form->ComboBox2->currentText(), QStringLiteral("10"));

        c.gesture(*form);
        EXPECT_EQ(UndoLevelsStored(), c.levels);
        EXPECT_EQ(edit->modified(), c.levels > 0);
        EXPECT_EQ(edit->selAttributes().size, c.size);
        EXPECT_TRUE(errors.isEmpty());
        // Hidden, so the next case shows and fills it afresh.
        form->hide();
    }
}

} // namespace
