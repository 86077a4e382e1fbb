#include "RtfDocumentCases.h"
#include "RtfTestSupport.h"

#include <gtest/gtest.h>

namespace {

class RtfDocument : public ::testing::TestWithParam<RtfDocumentCase>
{
};

// Each small document reads as its text in its formats, reports what it
// leaves out, is written back with what it keeps, and our own RTF of it
// reads back the same and holds nothing that would be reported again.
TEST_P(RtfDocument, ReadsWritesAndReports)
{
    const RtfDocumentCase &c = GetParam();
    QTextDocument document;
    EXPECT_EQ(LoadRtf(document, c.rtf), c.dropped);
    EXPECT_EQ(document.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
        QString::fromUtf8(c.text));
    const QString described = Describe(document);
    EXPECT_TRUE(described.contains(QString::fromUtf8(c.format))) << c.format << "\n"
                                                                 << described.toStdString();
    const QByteArray written = DocumentToRtf(document);
    EXPECT_TRUE(written.contains(c.written)) << c.written << "\n" << written.constData();
    EXPECT_EQ(CheckRereadsIdentically(c.rtf), "");
    QTextDocument again;
    EXPECT_EQ(LoadRtf(again, written), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfDocument, ::testing::ValuesIn(kRtfDocumentCases), CaseName());

} // namespace
