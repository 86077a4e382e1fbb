/*
 * Tests cover the paragraph window: first the pure rules for tab stops, clamped indents and the
 * key filter, then the window applying alignment, tab size, indent and line spacing to the editing
 * area. The fixture fills three paragraphs, publishes the form through Form_Paragraph, collects
 * errors, sets up multiple undo, then shows and activates the form once. TearDown undoes each step
 * and resets the global ParagraphDialogLoaded to 0. Type and Choose imitate the user, and results
 * are read back through paraAttributes, GetLineSpacing and UndoLevelsStored.
 */
#include "editor/core/Global.h"
#include "editor/core/MultipleUndo.h"
#include "editor/core/Tools_Format.h"
#include "editor/dialogs/Window_Paragraph.h"
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "tests/support/EditorParts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <climits>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ParagraphRules, TabStopsStandAStepApartWithinTwentyTwoInches)
{
    const struct
    {
        int step;
        double first, second, last;
    } cases[] = {
        {0, 0, 0, 0},
        {20, 20, 40, 640},
        {36, 36, 72, 1152},
        {1000, 1000, 1584, 1584},
        {INT_MAX, 1584, 1584, 1584},
        {-20, 0, 0, 0},
    };
    // For each step shown there are 32 stops, stop i at step * (i + 1), capped at 1584 points (22
    // inches at 72 points each). A step of 20 ends at 640, and a step of 1000 gives 1000 and then
    // 1584. INT_MAX caps the first stop without overflowing, and a zero or negative step gives all
    // zeros.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        const QList<double> stops = TabStopsForStep(c.step);
        ASSERT_EQ(stops.size(), 32);
        EXPECT_EQ(stops[0], c.first);
        EXPECT_EQ(stops[1], c.second);
        EXPECT_EQ(stops[31], c.last);
    }
}

TEST(ParagraphRules, IndentsStayWithinTwentyTwoInches)
{
    const struct
    {
        int points;
        double indent;
    } cases[] = {
        {0, 0},
        {15, 15},
        {1584, 1584},
        {1585, 1584},
        {INT_MAX, 1584},
        {-30, -30},
        {INT_MIN, -1584},
    };
    // Indents are clamped to -1584..1584: 1585 and INT_MAX give 1584, INT_MIN gives -1584, and
    // values within the range pass unchanged.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(IndentToApply(c.points), c.indent);
    }
}

TEST(ParagraphRules, KeyFilterKeepsDigitsAndTheEditingKeys)
{
    // Only the ASCII digits, backspace, Enter and Escape survive. Letters, signs, the decimal
    // point, space, tab, other control characters and characters outside ASCII are nulled.
    for (const char16_t kept : {u'0', u'5', u'9', u'\b', u'\r', u'\x1b'}) {
        QChar key(kept);
        FilterParagraphKey(key);
        EXPECT_EQ(key, QChar(kept)) << int(kept);
    }
    for (const char16_t dropped : {u'a', u'D', u'-', u'+', u'.', u' ', u'\t', u'\x16', u'\u0663'}) {
        QChar key(dropped);
        FilterParagraphKey(key);
        EXPECT_TRUE(key.isNull()) << int(dropped);
    }
}

// Three paragraphs in the editing area, the caret in the first; the window
// over it, filled once.
class ParagraphDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parts = std::make_unique<EditorParts>(QSize(400, 300));
        edit = parts->edit();
        // Paragraphs start at 0, 4 and 8, so positions 0, 5 and 10 below fall in the first, second
        // and third paragraphs. The selection (2, 5) spans the first two.
        edit->setText(QStringLiteral("one\ntwo\nthree"));
        edit->setSelStart(0);
        parts->show();
        form = std::make_unique<TForm_Paragraph>();
        Form_Paragraph = form.get();
        SetErrorReporter([this](const QString &message) { errors << message; });
        ASSERT_TRUE(InitUndo(40));
        MultipleUndoEnabled = true;
        form->show();
        form->FormActivate();
    }
    void TearDown() override
    {
        MultipleUndoEnabled = false;
        FreeUndo();
        SetErrorReporter(nullptr);
        Form_Paragraph = nullptr;
        form.reset();
        parts.reset();
        ParagraphDialogLoaded = 0;
    }
    // Types TEXT over the selected text of BOX as the user does, one key at
    // a time.
    static void Type(QComboBox *Box, const QString &Text)
    {
        // Selecting all first makes the first key replace the box's text, and each key then fires
        // its own change, as real typing does.
        Box->lineEdit()->selectAll();
        for (QChar c : Text)
            QTest::keyClicks(Box->lineEdit(), QString(c));
    }
    // Chooses the item TEXT from BOX's list.
    static void Choose(QComboBox *Box, const QString &Text)
    {
        const int index = Box->findText(Text);
        ASSERT_GE(index, 0) << Text.toStdString();
        Box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so it is emitted here to run the handler
        // a user's choice would run.
        Q_EMIT Box->activated(index);
    }
    void SetPara(int Start, int Length, const RichEdit::ParaAttributes &Para, unsigned Fields)
    {
        edit->setSelection(Start, Length);
        edit->setParaAttributes(Para, Fields);
    }
    std::unique_ptr<EditorParts> parts;
    RichEdit *edit = nullptr;
    std::unique_ptr<TForm_Paragraph> form;
    QStringList errors;
};

TEST_F(ParagraphDialog, ControlsCarryTheirNamesAndItemsInOrder)
{
    for (const char *name : {"GroupBox3", "Label1", "Label2", "Label3", "Label4", "ComboBox1",
             "ComboBox2", "ComboBox3", "ComboBox4", "Button1"})
        EXPECT_NE(form->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    for (const char *name : {"Action1", "Action"})
        EXPECT_NE(form->findChild<QAction *>(QString::fromLatin1(name)), nullptr) << name;
    const auto items = [](const QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    };
    EXPECT_EQ(items(form->ComboBox3), QStringList({"Left", "Right", "Center"}));
    EXPECT_EQ(items(form->ComboBox1), QStringList({"Default", "10", "20", "30", "40", "50"}));
    EXPECT_EQ(items(form->ComboBox2), QStringList({"0", "10", "20", "30", "40", "50"}));
    EXPECT_EQ(items(form->ComboBox4), QStringList({"1", "1.5", "2"}));
    EXPECT_EQ(form->Action1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+H")));
}

TEST_F(ParagraphDialog, ActivatingReadsTheParagraphAndChangesNothing)
{
    RichEdit::ParaAttributes para;
    para.alignment = Qt::AlignRight;
    para.startIndent = 24;
    para.tabs = {36, 72};
    para.lineSpacingRule = 2;
    SetPara(5, 0, para,
        RichEdit::ParaAlignment | RichEdit::ParaStartIndent | RichEdit::ParaTabs
            | RichEdit::ParaLineSpacing);
    para.alignment = Qt::AlignJustify;
    SetPara(10, 0, para, RichEdit::ParaAlignment);
    // The RTF snapshot checks that activation only reads: afterwards the RTF must be
    // byte-identical and no undo level may be stored.
    const QByteArray before = edit->rtf();

    // The plain first paragraph.
    edit->setSelStart(0);
    form->FormActivate();
    EXPECT_EQ(ParagraphDialogLoaded, 1);
    EXPECT_EQ(form->ComboBox3->currentIndex(), 0);
    EXPECT_EQ(form->ComboBox1->currentText(), "Default");
    EXPECT_EQ(form->ComboBox2->currentText(), "0");
    EXPECT_EQ(form->ComboBox4->currentIndex(), 0);

    // The second, with its format; a selection reads its first paragraph.
    edit->setSelection(5, 8);
    form->FormActivate();
    EXPECT_EQ(form->ComboBox3->currentText(), "Right");
    // The tab box shows the first stop, 36, and the indent box shows the start indent, 24. A
    // selection reads the paragraph it starts in.
    EXPECT_EQ(form->ComboBox1->currentText(), "36");
    EXPECT_EQ(form->ComboBox2->currentText(), "24");
    EXPECT_EQ(form->ComboBox4->currentText(), "2");

    // A justified paragraph whose spacing was never set leaves the
    // alignment and line-spacing boxes as they were.
    edit->setSelStart(10);
    form->FormActivate();
    // Only alignment was set on the third paragraph. Justify has no item in the alignment box and
    // the spacing is unset, so both boxes keep the second paragraph's values. Its tabs are unset
    // as well and read Default.
    EXPECT_EQ(form->ComboBox3->currentText(), "Right");
    EXPECT_EQ(form->ComboBox4->currentText(), "2");
    EXPECT_EQ(form->ComboBox1->currentText(), "Default");

    EXPECT_EQ(UndoLevelsStored(), 0);
    EXPECT_EQ(edit->rtf(), before);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ParagraphDialog, AlignmentAppliesToTheSelectedParagraphs)
{
    edit->setSelection(2, 5); // the first two paragraphs
    form->FormActivate();
    const struct
    {
        const char *item;
        Qt::Alignment alignment;
    } cases[] = {
        {"Center", Qt::AlignHCenter},
        {"Right", Qt::AlignRight},
        {"Left", Qt::AlignLeft},
    };
    int levels = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        Choose(form->ComboBox3, QString::fromLatin1(c.item));
        // Each choice stores one level and changes only the two selected paragraphs. The third
        // stays left-aligned throughout.
        EXPECT_EQ(UndoLevelsStored(), ++levels);
        for (const int pos : {0, 5}) {
            edit->setSelStart(pos);
            EXPECT_EQ(edit->paraAttributes().alignment, c.alignment);
        }
        edit->setSelStart(10);
        EXPECT_EQ(edit->paraAttributes().alignment, Qt::AlignLeft);
        edit->setSelection(2, 5);
    }
}

TEST_F(ParagraphDialog, ChosenTabSizeSetsThirtyTwoStops)
{
    Choose(form->ComboBox1, QStringLiteral("20"));
    QList<double> stops = edit->paraAttributes().tabs;
    ASSERT_EQ(stops.size(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_DOUBLE_EQ(stops[i], 20.0 * (i + 1)) << i;
    EXPECT_EQ(UndoLevelsStored(), 1);

    Choose(form->ComboBox1, QStringLiteral("Default"));
    stops = edit->paraAttributes().tabs;
    // Default writes 32 zero stops, and activating reads them back as Default.
    EXPECT_EQ(stops, QList<double>(32, 0.0));
    EXPECT_EQ(UndoLevelsStored(), 2);
    form->FormActivate();
    EXPECT_EQ(form->ComboBox1->currentText(), "Default");

    // A typed size far beyond the margin stops at 22 inches.
    Type(form->ComboBox1, QStringLiteral("999"));
    // Typing "999" stores one level per key, so 2 + 3 = 5. The first stop is 999, and the second,
    // 1998, is capped at 1584.
    stops = edit->paraAttributes().tabs;
    EXPECT_DOUBLE_EQ(stops[0], 999);
    EXPECT_DOUBLE_EQ(stops[1], 1584);
    EXPECT_DOUBLE_EQ(stops[31], 1584);
    EXPECT_EQ(UndoLevelsStored(), 5);
}

TEST_F(ParagraphDialog, TypedIndentAppliesKeystrokeByKeystroke)
{
    Type(form->ComboBox2, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(edit->paraAttributes().startIndent, 1);
    QTest::keyClicks(form->ComboBox2->lineEdit(), QStringLiteral("5"));
    EXPECT_EQ(form->ComboBox2->currentText(), "15");
    EXPECT_DOUBLE_EQ(edit->paraAttributes().startIndent, 15);
    EXPECT_EQ(UndoLevelsStored(), 2);

    // Letters and signs never reach the box.
    QTest::keyClicks(form->ComboBox2->lineEdit(), QStringLiteral("x-."));
    QTest::keyClicks(form->ComboBox2, QStringLiteral("y"));
    // Filtered keys store no level, whether they are sent to the line edit or to the combo box
    // itself.
    EXPECT_EQ(form->ComboBox2->currentText(), "15");
    EXPECT_EQ(UndoLevelsStored(), 2);

    // An emptied box is not applied: its level is stored, then the
    // conversion fails.
    QTest::keyClick(form->ComboBox2->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(form->ComboBox2->lineEdit(), Qt::Key_Backspace);
    // The first backspace applies 1 and stores the third level. The second backspace stores the
    // fourth before "" fails to convert.
    EXPECT_DOUBLE_EQ(edit->paraAttributes().startIndent, 1);
    EXPECT_EQ(errors, QStringList({"'' is not a valid integer value."}));
    EXPECT_EQ(UndoLevelsStored(), 4);

    // A number beyond the integer range fails the same way; one within it
    // but beyond the margin stops at 22 inches.
    Type(form->ComboBox2, QStringLiteral("99999999999"));
    // All eleven keys store a level. Only the tenth and eleventh, with 10 and 11 nines, exceed int
    // and report the text so far.
    ASSERT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[1], "'9999999999' is not a valid integer value.");
    EXPECT_EQ(errors[2], "'99999999999' is not a valid integer value.");
    // The keystrokes up to nine digits were applied, at 22 inches.
    EXPECT_DOUBLE_EQ(edit->paraAttributes().startIndent, 1584);
    edit->setSelStart(5);
    Type(form->ComboBox2, QStringLiteral("2000"));
    EXPECT_DOUBLE_EQ(edit->paraAttributes().startIndent, 1584);
    // The second paragraph then gets "2", "20", "200" and "2000", four more levels, the last
    // capped at 1584: 4 + 11 + 4 = 19.
    EXPECT_EQ(UndoLevelsStored(), 4 + 11 + 4);
}

TEST_F(ParagraphDialog, LineSpacingIsSetWithoutAnUndoLevelAndSurvivesSaving)
{
    edit->setSelection(2, 5); // the first two paragraphs
    Choose(form->ComboBox4, QStringLiteral("1.5"));
    // GetLineSpacing reads 20 per line of spacing, so 1.5 gives 30, 2 gives 40 and 1 gives 20.
    // None of these choices stores an undo level.
    EXPECT_EQ(GetLineSpacing(), 30);
    EXPECT_EQ(UndoLevelsStored(), 0);
    EXPECT_EQ(form->ComboBox4->currentText(), "1.5");
    EXPECT_EQ(ParagraphDialogLoaded, 1);
    edit->setSelStart(10);
    EXPECT_EQ(GetLineSpacing(), 0);

    // Saved as RTF and read again.
    const QByteArray rtf = edit->rtf();
    // RTF stores the spacing as 360, 1.5 times the single-spacing 240, with the multiple flag set.
    // Reading the RTF back restores 30 for the first two paragraphs and 0 for the third.
    EXPECT_TRUE(rtf.contains("\\sl360\\slmult1")) << rtf.constData();
    edit->setRtf(rtf);
    for (const auto &[pos, amount] : {std::pair {0, 30}, {5, 30}, {10, 0}}) {
        edit->setSelStart(pos);
        EXPECT_EQ(GetLineSpacing(), amount) << pos;
    }
    edit->setSelStart(0);
    Choose(form->ComboBox4, QStringLiteral("2"));
    EXPECT_EQ(GetLineSpacing(), 40);
    Choose(form->ComboBox4, QStringLiteral("1"));
    EXPECT_EQ(GetLineSpacing(), 20);
    EXPECT_EQ(UndoLevelsStored(), 0);
}

TEST_F(ParagraphDialog, OkEscAndItsOwnKeyClose)
{
    for (QAction *closer : {form->Action1, form->Action}) {
        form->show();
        // Action1 (Ctrl+Shift+H) and Action both hide the shown form, and so does the OK button
        // below.
        closer->trigger();
        EXPECT_FALSE(form->isVisible());
    }
    form->show();
    form->Button1->click();
    EXPECT_FALSE(form->isVisible());
}

} // namespace

namespace {

// Typing 1 and 0 into the indent box stores two levels; leaving the box on
// the text "10", which its list holds, stores none.
TEST_F(ParagraphDialog, LeavingABoxStoresNoLevel)
{
    // Focus changes take effect only in the active window, so without this line the box would
    // never lose focus.
    QApplication::setActiveWindow(form.get());
    for (QComboBox *box : {form->ComboBox2, form->ComboBox1}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // The undo store is rebuilt for each box, so each pass counts from zero.
        FreeUndo();
        ASSERT_TRUE(InitUndo(40));
        box->setFocus();
        Type(box, QStringLiteral("10"));
        EXPECT_EQ(UndoLevelsStored(), 2);
        form->ComboBox3->setFocus();
        EXPECT_EQ(UndoLevelsStored(), 2);
    }
    // The indent of 10 comes from the first pass, because typing in the tab box leaves the indent
    // alone.
    EXPECT_DOUBLE_EQ(edit->paraAttributes().startIndent, 10);
}

} // namespace
