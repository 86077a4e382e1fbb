/*
 * Checks that the Ordano window sorts text from either source: a paste replaces the editor's old
 * text, and a dropped file is read, both coming back as one CR LF line each in word order ignoring
 * case. An empty file leaves the editor empty.
 */
#include "platform/richedit/RichEdit.h"
#include "utilities/ordano/Applic.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TApp_Ordano, PastedAndDroppedTextComesBackSorted)
{
    TApp_Ordano window;
    EXPECT_EQ(window.objectName(), "App_Ordano");
    window.editor()->setText("old");
    QMimeData mime;
    mime.setText("pear\napple\nBanana");
    EXPECT_TRUE(window.Paste(mime));
    // Case is ignored for order but kept in the text: Banana sorts between apple and pear.
    EXPECT_EQ(window.editor()->text(), "apple\r\nBanana\r\npear\r\n");

    QTemporaryDir dir;
    const QString name = dir.filePath("lines.txt");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The last line has no break, yet the sorted text ends every line with CR LF.
        file.write("c\r\nb\r\na");
    }
    EXPECT_TRUE(window.AcceptFiles({name}));
    EXPECT_EQ(window.editor()->text(), "a\r\nb\r\nc\r\n");
}

TEST(TApp_Ordano, AnEmptyFileStaysEmpty)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("empty.txt");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TApp_Ordano window;
    EXPECT_TRUE(window.AcceptFiles({name}));
    EXPECT_EQ(window.editor()->text(), "");
}
