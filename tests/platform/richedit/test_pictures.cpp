// A picture is decoded and converted once, at the size it is shown: every
// paint draws the one pixmap the document keeps, in the toolkit's layout of
// an editing area as in the tall-text layout.
#include "platform/richedit/RichEdit.h"
#include "platform/richedit/TallTextLayout.h"
#include "platform/rtf/Rtf.h"
#include "tests/platform/rtf/RtfTestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Keeps what is drawn of pictures: the pixmaps, and how many images.
class PictureRecorder : public QPaintDevice
{
public:
    // A copy of each pixmap drawn; holding them keeps their data alive, so a pixmap made anew by a
    // later paint cannot share their address.
    std::vector<QPixmap> pixmaps;
    // Calls of drawImage; any would mean an image was converted while painting.
    int images = 0;

    // paintEngine is const, hence engine_ is mutable.
    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    // A fixed device of 800 by 2000 pixels at 96 dpi and a pixel ratio of 1, so layouts and
    // picture sizes come out the same on every machine.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // Draws nothing: only pixmaps and images are recorded. Declaring all features lets QPainter
    // hand each call straight to the engine rather than emulate it.
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PictureRecorder &recorder)
            : QPaintEngine(AllFeatures)
            , recorder_(recorder)
        { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        Type type() const override { return User; }
        void drawPixmap(const QRectF &, const QPixmap &pixmap, const QRectF &) override
        {
            recorder_.pixmaps.push_back(pixmap);
        }
        void drawImage(
            const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
        {
            ++recorder_.images;
        }
        void drawTextItem(const QPointF &, const QTextItem &) override { }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawRects(const QRectF *, int) override { }
        void drawLines(const QLineF *, int) override { }

    private:
        PictureRecorder &recorder_;
    };
    // Built with the recorder it reports to.
    mutable Engine engine_ {*this};
};

// Two pictures of 300 by 200 pixels, shown at 150 by 100.
QByteArray twoPictures()
{
    QByteArray rtf("{\\rtf1 ");
    for (const QColor colour : {QColor(Qt::blue), QColor(Qt::red)}) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(colour);
        // The goal size is in twips: 2250 / 15 = 150 and 1500 / 15 = 100 pixels at 96 dpi, half of
        // the 300 by 200 picture; the "a" before each picture is text.
        rtf += "a{\\pict\\pngblip\\picwgoal2250\\pichgoal1500 " + PngOf(image).toHex() + "}\\par ";
    }
    return rtf + "}";
}

// Paints the whole of DOCUMENT's layout onto a recorder.
void paint(QTextDocument &document, PictureRecorder &recorder)
{
    QPainter painter(&recorder);
    QAbstractTextDocumentLayout::PaintContext context;
    // The clip covers the whole recorder, so both pictures are drawn.
    context.clip = QRectF(0, 0, 800, 2000);
    document.documentLayout()->draw(&painter, context);
}

TEST(Pictures, EveryPaintDrawsThePixmapKeptAtTheSizeShown)
{
    const struct
    {
        const char *what;
        // Builds a document in one layout and passes it to the check, so objects that hold the
        // document stay alive for the check.
        std::function<void(const std::function<void(QTextDocument &)> &)> withDocument;
    } cases[] = {
        {"the toolkit's layout of an editing area",
            [](const std::function<void(QTextDocument &)> &check) {
                RichEdit edit;
                // Shown at a real size, so the text has a width to lay out in.
                edit.resize(600, 400);
                edit.show();
                edit.setRtf(twoPictures());
                // A short text must keep the toolkit's layout, else both cases would test the
                // tall-text layout.
                ASSERT_FALSE(qobject_cast<TallTextLayout *>(edit.document()->documentLayout()));
                check(*edit.document());
            }},
        {"the tall-text layout",
            [](const std::function<void(QTextDocument &)> &check) {
                QTextDocument document;
                document.setDocumentLayout(new TallTextLayout(&document));
                // A page width of 600, as the editing area has.
                document.setPageSize(QSizeF(600, -1));
                QTextCursor cursor(&document);
                InsertRtf(cursor, twoPictures());
                check(document);
            }},
    };
    for (const auto &c : cases) {
        // Two paints on two recorders: the first may decode, and the second must reuse what the
        // first left in the document.
        c.withDocument([&](QTextDocument &document) {
            PictureRecorder first;
            paint(document, first);
            PictureRecorder second;
            paint(document, second);
            // No image may be drawn in either paint: converting one to a pixmap at paint time is
            // what the test rules out.
            EXPECT_EQ(first.images + second.images, 0) << c.what;
            ASSERT_EQ(first.pixmaps.size(), 2u) << c.what;
            ASSERT_EQ(second.pixmaps.size(), 2u) << c.what;
            for (int i = 0; i < 2; ++i) {
                // Decoded at the size shown, within the document's budget.
                EXPECT_EQ(first.pixmaps[i].size(), QSize(150, 100)) << c.what;
                // The centre of the 150 by 100 pixmap; the first picture is blue and the second
                // red, in the order twoPictures wrote them.
                EXPECT_EQ(first.pixmaps[i].toImage().pixelColor(75, 50),
                    i == 0 ? QColor(Qt::blue) : QColor(Qt::red))
                    << c.what;
                // Not converted again: the same pixels, not a copy (the first
                // paint's pixmaps are still held, so a new one is elsewhere).
                EXPECT_EQ(second.pixmaps[i].data_ptr().data(), first.pixmaps[i].data_ptr().data())
                    << c.what;
            }
        });
    }
}

} // namespace
