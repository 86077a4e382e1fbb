/*
 * Checks the print options dialog against Settings.ini in a temporary program folder. Showing the
 * dialog loads the four margin indexes and the header flag from the SETTINGS section. Only OK
 * writes them back and updates the PrintMargin globals. Cancel, Esc and Ctrl+Shift+P only hide the
 * dialog.
 */
#include "editor/core/Global.h"
#include "editor/dialogs/Window_PrintOptions.h"
#include "tests/support/EditorParts.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>

namespace {
class PrintOptionsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh form for each test, so a selection left by one test cannot reach the next.
        form = std::make_unique<TForm_PrintOptions>();
        // The four lists in left, right, top, bottom order, matching the keys and the indexes()
        // result.
        lists = {form->ComboBox1, form->ComboBox2, form->ComboBox3, form->ComboBox4};
        // Zeroed so each test can tell whether the dialog set the globals: no path through the
        // dialog leaves them at 0 once it has written them.
        PrintMarginLeft = PrintMarginRight = PrintMarginTop = PrintMarginBottom = 0;
    }
    QByteArray file() const { return folder.read(QStringLiteral("Settings.ini")); }
    void writeFile(const char *text) const
    {
        folder.write(QStringLiteral("Settings.ini"), QByteArray(text));
    }
    std::vector<int> indexes() const
    {
        std::vector<int> result;
        for (const QComboBox *list : lists)
            result.push_back(list->currentIndex());
        return result;
    }

    TempProgramFolder folder;
    EditorParts parts; // the main window the dialog is centred on
    std::unique_ptr<TForm_PrintOptions> form;
    std::vector<QComboBox *> lists;
};
} // namespace

// Every list holds the same twelve entries, and the default selection is index 2 in all four.
TEST_F(PrintOptionsWindow, ListsHoldTheTwelveMarginsAndOneInchAtFirst)
{
    for (const QComboBox *list : lists) {
        ASSERT_EQ(list->count(), 12);
        EXPECT_EQ(list->itemText(0), QStringLiteral("0,50 inch"));
        EXPECT_EQ(list->itemText(11), QStringLiteral("4,00 cm"));
        EXPECT_EQ(list->maxVisibleItems(), 12);
        EXPECT_FALSE(list->isEditable());
    }
    form->show(); // no settings file: the defaults
    EXPECT_EQ(indexes(), (std::vector<int> {2, 2, 2, 2}));
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_TRUE(form->Button3->isDefault());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(PrintOptionsWindow, KeysAreWrittenOnOkOnly)
{
    // A file with one index at each end of the table (0 and 11) and the header switched off.
    writeFile("[SETTINGS]\nLeft margin=0\nRight margin=11\nTop margin=6\nBottom margin=5\n"
              "Header=0\n");
    form->show();
    EXPECT_EQ(indexes(), (std::vector<int> {0, 11, 6, 5}));
    EXPECT_FALSE(form->CheckBox1->isChecked());
    // Showing the dialog only reads. This copy is the baseline every closing path must leave byte
    // for byte.
    const QByteArray saved = file();

    // Cancel, Esc and Ctrl+Shift+P close without saving; the next showing
    // brings back what is saved.
    for (QObject *closer :
        {static_cast<QObject *>(form->Button1), static_cast<QObject *>(form->Close_Esc),
            static_cast<QObject *>(form->Close_Ctrl_Shift_P)}) {
        form->show();
        form->ComboBox1->setCurrentIndex(9);
        form->CheckBox1->setChecked(true);
        // One closer is a button and two are actions, so the cast picks click() or trigger().
        if (auto *button = qobject_cast<QPushButton *>(closer))
            button->click();
        else
            qobject_cast<QAction *>(closer)->trigger();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(file(), saved);
        EXPECT_EQ(PrintMarginLeft, 0);
        form->show();
        // The edits made before closing are gone, because each show reloads from the file.
        EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
        EXPECT_FALSE(form->CheckBox1->isChecked());
    }

    form->ComboBox1->setCurrentIndex(9);
    form->ComboBox3->setCurrentIndex(3);
    form->CheckBox1->setChecked(true);
    form->Button3->click();
    EXPECT_FALSE(form->isVisible());
    // OK rewrites all five keys in place in the same order, keeping the untouched right and bottom
    // indexes 11 and 5.
    EXPECT_EQ(file(),
        QByteArray("[SETTINGS]\nLeft margin=9\nRight margin=11\nTop margin=3\nBottom margin=5\n"
                   "Header=1\n"));
    // The globals follow the saved indexes: 9 gives 118, 11 gives 157, 3 gives 125 and 5 gives
    // 175.
    EXPECT_EQ(PrintMarginLeft, 118);
    EXPECT_EQ(PrintMarginRight, 157);
    EXPECT_EQ(PrintMarginTop, 125);
    EXPECT_EQ(PrintMarginBottom, 175);
}

TEST_F(PrintOptionsWindow, AnIndexOutsideTheTableSelectsNothingAndMeansOneInch)
{
    // 12, -1 and 40 are readable numbers outside 0..11. "abc" is not a number at all.
    writeFile("[SETTINGS]\nLeft margin=12\nRight margin=-1\nTop margin=40\nBottom margin=abc\n");
    form->LoadPrintOptions();
    // An out-of-range number selects nothing (index -1), while an unreadable value falls back to
    // the default index 2.
    EXPECT_EQ(indexes(), (std::vector<int> {-1, -1, -1, 2})); // unreadable: the default
    form->ReadPrintMargins();
    // Both no selection and index 2 produce a margin of 100.
    EXPECT_EQ(PrintMarginLeft, 100);
    EXPECT_EQ(PrintMarginRight, 100);
    EXPECT_EQ(PrintMarginTop, 100);
    EXPECT_EQ(PrintMarginBottom, 100);
}
