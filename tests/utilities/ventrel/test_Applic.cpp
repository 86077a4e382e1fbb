/*
 * Tests the Ventrel window's paste, file drop and job paths. Answered answers the input boxes from
 * a queue, falling back to the proposal, and collects reported errors instead of showing them.
 * paste wraps the text in a QMimeData and passes it to the window's Paste, returning its result.
 * The TheFirstVisibleLineStays test reaches the protected runJob through a local subclass.
 */
#include "platform/core/SilentAbort.h"
#include "platform/richedit/RichEdit.h"
#include "utilities/ventrel/Applic.h"
#include "utilities/ventrel/InputBox.h"

#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Answered
{
public:
    explicit Answered(QStringList answers)
        : answers_(std::move(answers))
    {
        SetInputBoxAnswerer([this](const QString &, const QString &, const QString &proposal) {
            return answers_.isEmpty() ? proposal : answers_.takeFirst();
        });
        // Both hooks are global; the destructor clears them so that later tests see none.
        SetErrorReporter([this](const QString &message) { errors << message; });
    }
    ~Answered()
    {
        SetInputBoxAnswerer(nullptr);
        SetErrorReporter(nullptr);
    }
    QStringList errors;

private:
    QStringList answers_;
};

bool paste(TApp_Ventrel &window, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    return window.Paste(mime);
}

} // namespace

TEST(TApp_Ventrel, APasteIsReplacedByItsWrappedText)
{
    TApp_Ventrel window;
    EXPECT_EQ(window.objectName(), "App_Ventrel");
    // Pasting replaces the old text rather than adding to it.
    window.editor()->setText("old text");
    Answered answers({"10", "1"});
    // Width 10 with an indentation of one space.
    EXPECT_TRUE(paste(window, "aaa bbb ccc ddd"));
    EXPECT_EQ(window.editor()->text(), " aaa bbb \r\n ccc ddd");
    EXPECT_TRUE(answers.errors.isEmpty());
}

TEST(TApp_Ventrel, AWrongAnswerLeavesThePastedTextUnwrapped)
{
    TApp_Ventrel window;
    Answered answers({"sixty"});
    // A non-number makes Paste return false, with the text left in unwrapped form and exactly one
    // error.
    EXPECT_FALSE(paste(window, "aaa bbb ccc ddd"));
    EXPECT_EQ(window.editor()->text(), "aaa bbb ccc ddd");
    EXPECT_EQ(answers.errors, QStringList {"'sixty' is not a valid integer value"});
}

TEST(TApp_Ventrel, ADroppedFileIsWrapped)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("words.txt");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("aaa bbb ccc ddd\n");
    }
    TApp_Ventrel window;
    Answered answers({"10", "0"});
    // The file's trailing LF comes out as CR LF in the editor.
    EXPECT_TRUE(window.AcceptFiles({name}));
    EXPECT_EQ(window.editor()->text(), "aaa bbb \r\nccc ddd\r\n");
}

TEST(TApp_Ventrel, TheFirstVisibleLineStays)
{
    // The local subclass only makes the protected runJob of UtilityFrame callable.
    struct Window : TApp_Ventrel
    {
        using UtilityFrame::runJob;
    } window;
    window.show();
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("line %1 with some words\r\n").arg(i);
    window.editor()->setText(text);
    // Scrolls so that the first visible line is past 0, which the ASSERT checks.
    window.editor()->lineScroll(100);
    const int first = window.editor()->firstVisibleLine();
    ASSERT_GT(first, 0);
    Answered answers({"10", "0"});
    window.runJob();
    // Wrapping at width 10 adds lines, yet the same line index stays at the top.
    EXPECT_GT(window.editor()->lineCount(), 300);
    EXPECT_EQ(window.editor()->firstVisibleLine(), first);
}
