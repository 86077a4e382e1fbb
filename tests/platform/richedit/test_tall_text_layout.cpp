#include "platform/richedit/TallTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Paragraphs with what the editor's documents hold: margins, indents, text
// indent, alignment, right-to-left, tabs, each kind of line height, a
// background, a picture and a line break inside the paragraph.
void FillSample(QTextDocument &doc)
{
    doc.setPageSize(QSizeF(330, -1));
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(48);
    doc.setDefaultTextOption(option);
    QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 40, 40));
    doc.addResource(QTextDocument::ImageResource, QUrl("picture:a"), image);
    const QString words = QStringLiteral(
        "The quick brown fox jumps over the lazy dog and keeps on running through the field ");
    QTextCursor cursor(&doc);
    const std::function<void(QTextBlockFormat &)> formats[] = {
        [](QTextBlockFormat &) {},
        [](QTextBlockFormat &f) {
            f.setLeftMargin(30);
            f.setRightMargin(12.5);
            f.setTextIndent(-18);
        },
        [](QTextBlockFormat &f) {
            f.setIndent(2);
            f.setTextIndent(25);
            f.setAlignment(Qt::AlignRight);
        },
        [](QTextBlockFormat &f) {
            f.setAlignment(Qt::AlignJustify);
            f.setTopMargin(9);
            f.setBottomMargin(14);
        },
        [](QTextBlockFormat &f) {
            f.setAlignment(Qt::AlignHCenter);
            f.setTopMargin(20);
            f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        },
        [](QTextBlockFormat &f) { f.setLineHeight(31, QTextBlockFormat::FixedHeight); },
        [](QTextBlockFormat &f) { f.setLineHeight(26, QTextBlockFormat::MinimumHeight); },
        [](QTextBlockFormat &f) {
            f.setLayoutDirection(Qt::RightToLeft);
            f.setLeftMargin(7);
            f.setTextIndent(11);
        },
        [](QTextBlockFormat &f) {
            f.setTabPositions({QTextOption::Tab(40, QTextOption::LeftTab),
                QTextOption::Tab(150, QTextOption::RightTab)});
            f.setBackground(QColor(200, 220, 240));
        },
    };
    bool firstBlock = true;
    for (const auto &set : formats) {
        QTextBlockFormat f;
        set(f);
        if (firstBlock)
            cursor.setBlockFormat(f);
        else
            cursor.insertBlock(f);
        firstBlock = false;
        cursor.insertText(words.repeated(3));
        cursor.insertText(QStringLiteral("a\tb\tc"));
        QTextCharFormat big;
        big.setFontPointSize(19);
        cursor.insertText(QStringLiteral(" big "), big);
        cursor.insertText(
            QString(QChar(0x2028)) + QStringLiteral("after the break"), QTextCharFormat());
        QTextImageFormat picture;
        picture.setName(QStringLiteral("picture:a"));
        cursor.insertImage(picture);
        QTextImageFormat sized;
        sized.setName(QStringLiteral("picture:a"));
        sized.setWidth(60);
        cursor.insertImage(sized);
    }
    cursor.insertBlock();
    cursor.insertBlock(); // two empty paragraphs at the end
}

std::unique_ptr<QTextDocument> WithTallLayout(const QTextDocument &doc)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->setDocumentLayout(new TallTextLayout(copy.get()));
    return copy;
}

} // namespace

// For the paragraphs the editor's documents hold, the lines break where the
// toolkit's layout breaks them, at the same places, and the paragraphs and
// the document have the same size.
TEST(TallTextLayout, LaysOutAsTheToolkitDoes)
{
    for (const bool wrap : {true, false}) {
        QTextDocument reference;
        FillSample(reference);
        if (!wrap) {
            QTextOption option = reference.defaultTextOption();
            option.setWrapMode(QTextOption::NoWrap);
            reference.setDefaultTextOption(option);
        }
        reference.setDocumentMargin(6);
        auto tall = WithTallLayout(reference);
        ASSERT_TRUE(qobject_cast<TallTextLayout *>(tall->documentLayout()));
        QAbstractTextDocumentLayout *ours = tall->documentLayout();
        QAbstractTextDocumentLayout *theirs = reference.documentLayout();
        ASSERT_EQ(tall->blockCount(), reference.blockCount());
        QTextBlock a = reference.firstBlock();
        QTextBlock b = tall->firstBlock();
        for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
            const QRectF expected = theirs->blockBoundingRect(a);
            const QRectF got = ours->blockBoundingRect(b);
            const int n = a.blockNumber();
            EXPECT_NEAR(got.top(), expected.top(), 0.01) << wrap << " block " << n;
            EXPECT_NEAR(got.left(), expected.left(), 0.01) << wrap << " block " << n;
            EXPECT_NEAR(got.width(), expected.width(), 0.01) << wrap << " block " << n;
            EXPECT_NEAR(got.height(), expected.height(), 0.01) << wrap << " block " << n;
            ASSERT_EQ(b.layout()->lineCount(), a.layout()->lineCount()) << wrap << " block " << n;
            for (int i = 0; i < a.layout()->lineCount(); ++i) {
                const QTextLine x = a.layout()->lineAt(i);
                const QTextLine y = b.layout()->lineAt(i);
                EXPECT_EQ(y.textStart(), x.textStart()) << wrap << " block " << n << " line " << i;
                EXPECT_NEAR(y.x(), x.x(), 0.01) << wrap << " block " << n << " line " << i;
                EXPECT_NEAR(y.y(), x.y(), 0.01) << wrap << " block " << n << " line " << i;
            }
        }
        EXPECT_NEAR(ours->documentSize().height(), theirs->documentSize().height(), 0.01) << wrap;
        EXPECT_NEAR(ours->documentSize().width(), theirs->documentSize().width(), 0.01) << wrap;
    }
}

// Hit tests find the positions the toolkit's layout finds, in the lines, in
// the margins between paragraphs, left and right of the text, above and
// below it.
TEST(TallTextLayout, HitsTheSamePositions)
{
    QTextDocument reference;
    FillSample(reference);
    auto tall = WithTallLayout(reference);
    QAbstractTextDocumentLayout *ours = tall->documentLayout();
    QAbstractTextDocumentLayout *theirs = reference.documentLayout();
    const double height = theirs->documentSize().height();
    for (double y = -20; y < height + 20; y += 3.7) {
        for (const double x : {-5.0, 3.0, 41.0, 120.5, 250.0, 329.0, 400.0}) {
            EXPECT_EQ(ours->hitTest(QPointF(x, y), Qt::FuzzyHit),
                theirs->hitTest(QPointF(x, y), Qt::FuzzyHit))
                << x << "," << y;
        }
    }
}

namespace {

// DOC drawn by its layout, with a selection, a full-width selection of a
// line and the caret, from Y on.
QImage Drawn(QTextDocument &doc, double y)
{
    QImage image(360, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, -y);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, y, 360, 500);
    context.palette.setColor(QPalette::Text, Qt::black);
    context.cursorPosition = doc.findBlockByNumber(3).position() + 7;
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = QTextCursor(&doc);
    selection.cursor.setPosition(doc.findBlockByNumber(1).position() + 30);
    selection.cursor.setPosition(doc.findBlockByNumber(2).position() + 20, QTextCursor::KeepAnchor);
    selection.format.setBackground(Qt::darkBlue);
    selection.format.setForeground(Qt::white);
    QAbstractTextDocumentLayout::Selection line;
    line.cursor = QTextCursor(doc.findBlockByNumber(5));
    line.format.setBackground(Qt::yellow);
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    context.selections = {line, selection};
    doc.documentLayout()->draw(&painter, context);
    return image;
}

} // namespace

// Drawn, the text, the pictures, the backgrounds, the selections and the
// caret look as the toolkit's layout draws them (but for a few pixels of
// glyph edges that the painter's offset rounds another way at a fraction of
// a pixel; a caret is a line of more than a dozen).
TEST(TallTextLayout, DrawsAsTheToolkitDoes)
{
    QTextDocument reference;
    FillSample(reference);
    auto tall = WithTallLayout(reference);
    for (const double y : {0.0, 150.5, 400.0}) {
        const QImage expected = Drawn(reference, y);
        const QImage got = Drawn(*tall, y);
        int differing = 0;
        for (int py = 0; py < expected.height(); ++py)
            for (int px = 0; px < expected.width(); ++px)
                differing += got.pixel(px, py) != expected.pixel(px, py) ? 1 : 0;
        EXPECT_LE(differing, 8) << y;
    }
}

namespace {

// Empty paragraphs of SIZE points, COUNT of them.
std::unique_ptr<QTextDocument> EmptyParagraphs(int count, double size)
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(size);
    doc->setDefaultFont(font);
    doc->setPageSize(QSizeF(300, -1));
    doc->setDocumentLayout(new TallTextLayout(doc.get()));
    doc->setPlainText(QString(count - 1, QLatin1Char('\n')));
    return doc;
}

} // namespace

// Past the toolkit's limit of 33,554,431 pixels (and past twice that), every
// paragraph keeps its own place: the last one lies at the sum of the heights
// above it, hit tests there find it, and so does the search by y in the
// middle.
TEST(TallTextLayout, PlacesParagraphsPastTheFixedPointLimit)
{
    const double limit = std::numeric_limits<int>::max() / 64.0;
    auto doc = EmptyParagraphs(int(2.2 * limit / 267), 200);
    TallTextLayout *layout = qobject_cast<TallTextLayout *>(doc->documentLayout());
    const QTextBlock last = doc->lastBlock();
    const QRectF lastRect = layout->blockBoundingRect(last);
    const double line = lastRect.height();
    ASSERT_GT(line, 200);
    EXPECT_NEAR(lastRect.top(), doc->documentMargin() + line * (doc->blockCount() - 1), 1.0);
    EXPECT_GT(lastRect.top(), 2 * limit);
    EXPECT_NEAR(layout->documentSize().height(), lastRect.bottom() + doc->documentMargin(), 1.0);

    const QTextBlock middle = doc->findBlockByNumber(doc->blockCount() / 2);
    const QRectF middleRect = layout->blockBoundingRect(middle);
    EXPECT_EQ(layout->hitTest(middleRect.center(), Qt::FuzzyHit), middle.position());
    EXPECT_EQ(layout->hitTest(lastRect.center(), Qt::FuzzyHit), last.position());
    EXPECT_FALSE(layout->laidOutCompletely());
    layout->layOutAll();
    EXPECT_TRUE(layout->laidOutCompletely());
    EXPECT_EQ(layout->blockBoundingRect(last), lastRect);

    // Drawn there, the paragraph's text is painted where its place is.
    QTextCursor cursor(last);
    cursor.insertText(QStringLiteral("W"));
    const QRectF rect = layout->blockBoundingRect(doc->lastBlock());
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(0, -rect.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, rect.top(), 300, 400);
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
    }
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inked);
}

// An edit lays the touched paragraphs out again at once; the paragraphs
// behind it move by the change in height.
TEST(TallTextLayout, EditsMoveWhatFollows)
{
    auto doc = EmptyParagraphs(1000, 20);
    TallTextLayout *layout = qobject_cast<TallTextLayout *>(doc->documentLayout());
    layout->layOutAll();
    const double before = layout->blockBoundingRect(doc->lastBlock()).top();
    const double line = layout->blockBoundingRect(doc->firstBlock()).height();
    int sizeReports = 0;
    QObject::connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, layout,
        [&sizeReports] { ++sizeReports; });
    QTextCursor cursor(doc->findBlockByNumber(10));
    cursor.insertText(QStringLiteral("x\ny\nz"));
    EXPECT_NEAR(layout->blockBoundingRect(doc->lastBlock()).top(), before + 2 * line, 0.01);
    EXPECT_TRUE(layout->laidOutCompletely());
    EXPECT_EQ(sizeReports, 1);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 2);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    EXPECT_NEAR(layout->blockBoundingRect(doc->lastBlock()).top(), before, 0.01);
    QTextBlockFormat spaced;
    spaced.setTopMargin(15);
    QTextCursor(doc->findBlockByNumber(500)).setBlockFormat(spaced);
    EXPECT_NEAR(layout->blockBoundingRect(doc->lastBlock()).top(), before + 15, 0.01);
    EXPECT_EQ(doc->lineCount(), 1000);
}

// Laid out in the background, a slice at a time, until every paragraph is.
TEST(TallTextLayout, LaysOutTheRestInTheBackground)
{
    auto doc = EmptyParagraphs(20000, 12);
    TallTextLayout *layout = qobject_cast<TallTextLayout *>(doc->documentLayout());
    EXPECT_FALSE(layout->laidOutCompletely());
    for (int i = 0; i < 100000 && !layout->laidOutCompletely(); ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(layout->laidOutCompletely());
    EXPECT_GT(doc->lastBlock().layout()->lineCount(), 0);
}

// In the middle of an edit that adds paragraphs the layout does not know
// them yet (it hears of the edit at its end): questions and drawing then
// leave the text alone, and after the edit it is laid out as usual.
TEST(TallTextLayout, AnEditUnderWayIsLeftAlone)
{
    auto doc = EmptyParagraphs(100, 12);
    TallTextLayout *layout = qobject_cast<TallTextLayout *>(doc->documentLayout());
    layout->layOutAll();
    const double line = layout->blockBoundingRect(doc->firstBlock()).height();
    QTextCursor cursor(doc.get());
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(layout->blockBoundingRect(doc->lastBlock()), QRectF());
    EXPECT_EQ(layout->hitTest(QPointF(5, 50 * line), Qt::FuzzyHit), -1);
    QImage image(300, 300, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, 80 * line, 300, 300);
        painter.translate(0, -80 * line);
        layout->draw(&painter, context);
    }
    cursor.endEditBlock();
    EXPECT_NEAR(layout->blockBoundingRect(doc->lastBlock()).top(),
        doc->documentMargin() + 101 * line, 0.01);
}
