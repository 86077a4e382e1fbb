// Pictures are decoded when painted, at the size shown; one over the bound
// is a framed placeholder; every picture's file is written back unchanged.
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfPictures.h"
#include "tests/platform/rtf/RtfTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<uchar>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

QByteArray chunk(const char *type, const QByteArray &body)
{
    QByteArray length(4, '\0');
    qToBigEndian(quint32(body.size()), length.data());
    const QByteArray typed = QByteArray(type, 4) + body;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(typed), crc.data());
    return length + typed + crc;
}

// A black PNG of WIDTH by HEIGHT pixels, one bit each: a few kilobytes for
// a picture of a hundred megapixels.
QByteArray blackPng(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // greyscale
    const QByteArray rows(qsizetype(height) * (1 + (width + 7) / 8), '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4); // without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib)
        + chunk("IEND", {});
}

// A PNG whose header states WIDTH by HEIGHT pixels, with hardly any pixel
// data after it: the size of a picture that is never decoded.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 1; // bit depth
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
        + chunk("IDAT", qCompress(QByteArray(2, '\0'), 9).mid(4)) + chunk("IEND", {});
}

QByteArray rtfWith(const QByteArray &png, const char *sizes)
{
    return QByteArray("{\\rtf1 a{\\pict\\pngblip") + sizes + " " + png.toHex() + "}b\\par}";
}

QTextImageFormat pictureFormat(const QTextDocument &document)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
        }
    }
    return {};
}

QImage shownImage(const QTextDocument &document)
{
    return document.resource(QTextDocument::ImageResource, QUrl(pictureFormat(document).name()))
        .value<QImage>();
}

QByteArray writtenData(const QByteArray &rtf)
{
    QByteArray hex = rtf.mid(rtf.indexOf("{\\pict"));
    hex = hex.mid(hex.indexOf('\n') + 1);
    return QByteArray::fromHex(hex.left(hex.indexOf('}')).replace('\n', ""));
}

TEST(RtfPictureBounds, APictureOverTheBoundIsAPlaceholderAndKeepsItsBytes)
{
    const QByteArray png = blackPng(10000, 10000);
    ASSERT_LT(png.size(), 100000);
    ASSERT_EQ(PicturePixelSize(png), QSize(10000, 10000));
    QTextDocument document;
    EXPECT_EQ(LoadRtf(document, rtfWith(png, "\\picwgoal1440\\pichgoal720")), 0u);
    EXPECT_EQ(document.toRawText(), QStringLiteral("a\uFFFCb"));

    // Shown as a frame of its size, not as its hundred megapixels.
    const QImage shown = shownImage(document);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(96, 48));
    EXPECT_NE(shown.pixelColor(48, 24), QColor(Qt::black));

    // Saved, read again and saved once more: the same file, the same size.
    const QByteArray saved = DocumentToRtf(document);
    EXPECT_TRUE(
        saved.contains("{\\pict\\pngblip\\picw10000\\pich10000\\picwgoal1440\\pichgoal720\n"))
        << saved.left(200).constData();
    EXPECT_EQ(writtenData(saved), png);
    QTextDocument reread;
    LoadRtf(reread, saved);
    EXPECT_EQ(pictureFormat(reread).property(RtfPictureData).toByteArray(), png);
    EXPECT_EQ(DocumentToRtf(reread), saved);
}

TEST(RtfPictureBounds, APictureIsDecodedAtTheSizeShown)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QByteArray png = PngOf(image);
    const struct
    {
        const char *what;
        const char *sizes;
        QSize decoded;
    } cases[] = {
        {"shown smaller", "\\picwgoal1500\\pichgoal750", QSize(100, 50)},
        {"shown at its pixels", "", QSize(400, 200)},
        {"shown larger: never more than its pixels", "\\picwgoal12000\\pichgoal6000",
            QSize(400, 200)},
        {"scaled down", "\\picscalex50\\picscaley25", QSize(200, 50)},
    };
    for (const auto &c : cases) {
        QTextDocument document;
        LoadRtf(document, rtfWith(png, c.sizes));
        const QImage shown = shownImage(document);
        EXPECT_EQ(shown.size(), c.decoded) << c.what;
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue))
            << c.what;
        EXPECT_EQ(writtenData(DocumentToRtf(document)), png) << c.what;
    }
}

// A picture shown at its pixels is bounded as its goal size would be when
// read, so that the goal written reads back as the same size.
TEST(RtfPictureBounds, AHugePictureKeepsItsSizeOverSaveAndReload)
{
    const struct
    {
        const char *what;
        QSize pixels;
        const char *sizes;
        QSize twips; // shown, scale included
    } cases[] = {
        {"within the bound", QSize(4000, 3000), "", QSize(60000, 45000)},
        {"huge", QSize(450000, 450000), "", QSize(63360, 63360)},
        {"huge and wide: its proportions kept", QSize(300000, 7), "", QSize(63360, 1)},
        {"huge and scaled", QSize(200000, 90000), "\\picscalex300\\picscaley40",
            QSize(190080, 11405)},
        {"a goal width and a huge height", QSize(5000, 450000), "\\picwgoal1440",
            QSize(1440, 63360)},
    };
    for (const auto &c : cases) {
        const QByteArray png = pngHeader(c.pixels.width(), c.pixels.height());
        ASSERT_EQ(PicturePixelSize(png), c.pixels) << c.what;
        const QByteArray rtf = rtfWith(png, c.sizes);
        QTextDocument document;
        LoadRtf(document, rtf);
        const QTextImageFormat format = pictureFormat(document);
        EXPECT_EQ(QSize(qRound(format.width() * 15), qRound(format.height() * 15)), c.twips)
            << c.what;
        EXPECT_EQ(CheckRereadsIdentically(rtf), "") << c.what;
        EXPECT_EQ(writtenData(DocumentToRtf(document)), png) << c.what;
        // Never decoded at its size: at most a placeholder of a megapixel.
        const QImage shown = shownImage(document);
        EXPECT_LE(qint64(shown.width()) * shown.height(), 1024 * 1024) << c.what;
    }
}

// What the document's budget allows, and what a file that cannot be decoded
// gives.
TEST(RtfPictureBounds, PictureImageKeepsToTheBudget)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QByteArray png = PngOf(image);
    QByteArray broken = png;
    broken.truncate(broken.size() / 2);
    const struct
    {
        const char *what;
        QByteArray data;
        QSizeF shown;
        qint64 budget;
        bool decoded;
        qint64 left;
    } cases[] = {
        {"room for it", png, QSizeF(20, 20), 1000, true, 600},
        {"no room", png, QSizeF(20, 20), 399, false, 399},
        {"room at the size shown", png, QSizeF(10, 10), 100, true, 0},
        {"cut off", broken, QSizeF(20, 20), 1000, false, 1000},
        {"over the bound", blackPng(9000, 8000), QSizeF(20, 20), kMaxDocumentPicturePixels, false,
            kMaxDocumentPicturePixels},
    };
    for (const auto &c : cases) {
        qint64 budget = c.budget;
        const QImage shown = PictureImage(c.data, PicturePixelSize(c.data), c.shown, budget);
        EXPECT_EQ(shown.size(), c.shown.toSize()) << c.what;
        EXPECT_EQ(shown.pixelColor(5, 5) == QColor(Qt::green), c.decoded) << c.what;
        EXPECT_EQ(budget, c.left) << c.what;
    }
}

} // namespace
