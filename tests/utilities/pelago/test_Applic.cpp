/*
 * Checks the Pelago window's paste: pasted HTML goes in at the caret, then the whole editor text
 * has its tags removed and its entities converted through the table written beside the program.
 * Without the table one notice is shown and the tags still go.
 */
#include "platform/richedit/RichEdit.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/utilities/pelago/MessageLog.h"
#include "utilities/pelago/Applic.h"
#include "utilities/pelago/TagRemoval.h"

#include <QMimeData>

#include <gtest/gtest.h>

TEST(TApp_Pelago, APasteGoesInAtTheCaretAndTheWholeTextIsCleaned)
{
    TempProgramFolder folder;
    // Four header lines come first; the fifth line sets the column where entities start.
    folder.write(kPelagoTableName, "h1\nh2\nh3\nh4\n\xC3\xA9 &eacute;\n");
    MessageLog log;

    TApp_Pelago window;
    EXPECT_EQ(window.objectName(), "App_Pelago");
    window.editor()->setText("clean text");
    // The caret sits after "clean ", so the paste lands between the two words and its trailing
    // space keeps them apart.
    window.editor()->setSelStart(6);
    QMimeData mime;
    mime.setText("<b>caf&eacute;</b> ");
    EXPECT_TRUE(window.Paste(mime));
    EXPECT_EQ(window.editor()->text(), QString::fromUtf8("clean caf\u00e9 text"));
    EXPECT_TRUE(log.texts.isEmpty());
}

TEST(TApp_Pelago, AMissingTableIsReportedAndTheTextStillCleaned)
{
    TempProgramFolder folder;
    MessageLog log;
    TApp_Pelago window;
    QMimeData mime;
    mime.setText("a<br>b");
    EXPECT_TRUE(window.Paste(mime));
    // <br> becomes CR LF even without the table.
    EXPECT_EQ(window.editor()->text(), "a\r\nb");
    EXPECT_EQ(log.texts.size(), 1);
}
