#include "platform/rtf/RtfPictures.h"

#include "platform/rtf/Rtf.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTextDocument>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {
const QString kImageScheme = QStringLiteral("rtf-picture");
const QString kDataScheme = QStringLiteral("rtf-picture-data");
// A placeholder larger than this many pixels is drawn smaller and scaled.
constexpr qint64 kMaxPlaceholderPixels = 1024 * 1024;
const QString kBudgetName = QStringLiteral("rtf-picture-budget:");

// Pixmaps are made only in the thread of a GUI application.
bool canMakePixmaps()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication *>(app) && QThread::currentThread() == app->thread();
}

QSize shownPixels(const QSizeF &shown)
{
    const auto side = [](qreal v) { return int(std::clamp<qreal>(std::ceil(v), 1, 1 << 20)); };
    return {side(shown.width()), side(shown.height())};
}

// A light frame the size of the picture, with its pixel size when known.
QImage placeholder(const QSize &pixels, const QSizeF &shown)
{
    QSize size = shownPixels(shown);
    const qint64 area = qint64(size.width()) * size.height();
    if (area > kMaxPlaceholderPixels) {
        const double f = std::sqrt(double(kMaxPlaceholderPixels) / double(area));
        size = QSize(std::max(1, int(size.width() * f)), std::max(1, int(size.height() * f)));
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    if (pixels.isValid() && size.width() > 40 && size.height() > 16) {
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
            QStringLiteral("%1 \u00D7 %2").arg(pixels.width()).arg(pixels.height()));
    }
    return image;
}

QVariant loadPicture(QTextDocument *document, const QUrl &url)
{
    if (!document || url.scheme() != kImageScheme)
        return {};
    // "rtf-picture:<hash>/<width>x<height>", the size shown in pixels.
    const QString path = url.path();
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QStringList size = path.mid(slash + 1).split(QLatin1Char('x'));
    const QSizeF shown(size.value(0).toDouble(), size.value(1).toDouble());
    const QUrl dataUrl(kDataScheme + QLatin1Char(':') + path.left(slash));
    const QByteArray data = document->resource(QTextDocument::UserResource, dataUrl).toByteArray();
    if (data.isEmpty())
        return {};
    // What is left of the document's budget; clearing the document drops
    // its pictures and this with them.
    const QUrl budgetUrl(kBudgetName);
    const QVariant left = document->resource(QTextDocument::UserResource, budgetUrl);
    qint64 budget = left.isValid() ? left.toLongLong() : kMaxDocumentPicturePixels;
    QImage image = PictureImage(data, PicturePixelSize(data), shown, budget);
    document->addResource(QTextDocument::UserResource, budgetUrl, budget);
    // The document asks its provider again at every paint: the picture is
    // kept as the document's own resource, as the pixmap that is drawn
    // where one can be made, so that no paint converts it again.
    QVariant picture;
    if (canMakePixmaps())
        picture = QPixmap::fromImage(std::move(image));
    else
        picture = image;
    document->addResource(QTextDocument::ImageResource, url, picture);
    return picture;
}
} // namespace

QSize PicturePixelSize(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

QSizeF PictureUnscaledSize(const QSize &goal, const QSize &pixels)
{
    constexpr qint64 kTwipsPerPixel = 15; // at 96 per inch
    const bool fromWidth = goal.width() <= 0;
    const bool fromHeight = goal.height() <= 0;
    qint64 width = fromWidth ? qint64(pixels.width()) * kTwipsPerPixel : goal.width();
    qint64 height = fromHeight ? qint64(pixels.height()) * kTwipsPerPixel : goal.height();
    const bool over
        = (fromWidth && width > kMaxPictureTwips) || (fromHeight && height > kMaxPictureTwips);
    if (!over)
        return {fromWidth ? double(pixels.width()) : goal.width() * kDocumentPixelsPerTwip,
            fromHeight ? double(pixels.height()) : goal.height() * kDocumentPixelsPerTwip};
    if (fromWidth && fromHeight) {
        const double f = std::min(
            double(kMaxPictureTwips) / double(width), double(kMaxPictureTwips) / double(height));
        width = std::llround(double(width) * f);
        height = std::llround(double(height) * f);
    }
    // Whole twips, as a goal is read.
    const auto bounded = [](qint64 twips) {
        return double(std::clamp<qint64>(twips, 1, kMaxPictureTwips)) * kDocumentPixelsPerTwip;
    };
    return {bounded(width), bounded(height)};
}

QString PictureResourceName(const QByteArray &data, const QSizeF &shown)
{
    const QSize size = shownPixels(shown);
    return kImageScheme + QLatin1Char(':')
        + QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex())
        + QStringLiteral("/%1x%2").arg(size.width()).arg(size.height());
}

void KeepPicture(QTextDocument &document, const QString &name, const QByteArray &data)
{
    const QString path = QUrl(name).path();
    const QUrl dataUrl(kDataScheme + QLatin1Char(':') + path.left(path.indexOf(QLatin1Char('/'))));
    if (!document.resource(QTextDocument::UserResource, dataUrl).isValid())
        document.addResource(QTextDocument::UserResource, dataUrl, data);
    if (!document.resourceProvider()) {
        QPointer<QTextDocument> owner(&document);
        document.setResourceProvider(
            [owner](const QUrl &url) { return loadPicture(owner.data(), url); });
    }
}

QImage PictureImage(
    const QByteArray &data, const QSize &pixels, const QSizeF &shown, qint64 &budget)
{
    if (!pixels.isValid() || qint64(pixels.width()) * pixels.height() > kMaxPicturePixels)
        return placeholder(pixels, shown);
    // Never larger than the picture's own pixels: the painter scales it up.
    QSize target = shownPixels(shown);
    if (target.width() > pixels.width() || target.height() > pixels.height())
        target = pixels.scaled(target, Qt::KeepAspectRatio).boundedTo(pixels);
    const qint64 cost = qint64(target.width()) * target.height();
    if (cost > budget)
        return placeholder(pixels, shown);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A JPEG is decoded at a fraction of its size; the PNG reader scales row
    // by row at many times the cost of decoding the picture whole, which
    // the bound on its pixels allows for the moment it is scaled.
    if (reader.format() != "png")
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return placeholder(pixels, shown);
    // Far larger than shown: taken to twice the size shown by sampling,
    // then smoothly to the size shown, at a fraction of the cost of
    // smoothing all its pixels.
    if (image.width() > 2 * target.width() && image.height() > 2 * target.height())
        image = image.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    budget -= cost;
    return image;
}
