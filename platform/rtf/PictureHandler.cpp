/*
 * Gives image objects their size and drawing from the document's image resources. PicturePixmap
 * turns a resource into a pixmap and stores a converted one back, so later lookups get the pixmap
 * directly, and UsePictureHandler installs the handler on a layout.
 */
#include "platform/rtf/PictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

QSizeF PictureHandler::intrinsicSize(QTextDocument *doc, int, const QTextFormat &format)
{
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    // Given sizes are rounded; with both given no picture is loaded.
    QSizeF size(qRound(image.width()), qRound(image.height()));
    if (hasWidth && hasHeight)
        return size;
    const QPixmap picture = PicturePixmap(*doc, image);
    // Without a picture, a dimension that was not given is 0.
    if (picture.isNull())
        return QSizeF(hasWidth ? size.width() : 0, hasHeight ? size.height() : 0);
    const QSizeF own = QSizeF(picture.size()) / picture.devicePixelRatio();
    if (!hasWidth && !hasHeight)
        return own;
    // A single given dimension fixes the other by the picture's aspect ratio: height 50 with a 200
    // by 100 picture gives width 100.
    if (!hasWidth)
        size.setWidth(qRound(size.height() * own.width() / own.height()));
    else
        size.setHeight(qRound(size.width() * own.height() / own.width()));
    return size;
}

void PictureHandler::drawObject(
    QPainter *painter, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format)
{
    const QPixmap picture = PicturePixmap(*doc, format.toImageFormat());
    if (!picture.isNull())
        painter->drawPixmap(rect, picture, QRectF(picture.rect()));
}

QPixmap PicturePixmap(QTextDocument &document, const QTextImageFormat &format)
{
    const QUrl url(format.name());
    const QVariant data = document.resource(QTextDocument::ImageResource, url);
    // A pixmap resource is returned as is; an image or encoded bytes are converted, and a non-null
    // result is stored back under the same name.
    if (data.userType() == QMetaType::QPixmap)
        return data.value<QPixmap>();
    QPixmap pixmap;
    if (data.userType() == QMetaType::QImage)
        pixmap = QPixmap::fromImage(data.value<QImage>());
    else if (data.userType() == QMetaType::QByteArray)
        pixmap.loadFromData(data.toByteArray());
    if (!pixmap.isNull())
        document.addResource(QTextDocument::ImageResource, url, pixmap);
    return pixmap;
}

void UsePictureHandler(QAbstractTextDocumentLayout &layout)
{
    // Does nothing when a PictureHandler already handles images; a new one is parented to the
    // layout.
    if (dynamic_cast<PictureHandler *>(layout.handlerForObject(QTextFormat::ImageObject)))
        return;
    layout.registerHandler(QTextFormat::ImageObject, new PictureHandler(&layout));
}
