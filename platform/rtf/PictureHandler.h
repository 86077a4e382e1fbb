#pragma once

#include <QObject>
#include <QPixmap>
#include <QTextObjectInterface>

class QAbstractTextDocumentLayout;
class QTextImageFormat;

// Lays out and draws a document's inline pictures (QTextImageFormat) for a
// document layout: sized by their format's width and height (or by their
// image where the format gives none), drawn from a pixmap the document keeps
// as the picture's image resource. A picture is so decoded and converted
// once, at the size it is shown, not again at every paint; only the pixmap
// is kept.
class PictureHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
        const QTextFormat &format) override;
};

// The pixmap that shows the picture of FORMAT in DOCUMENT: its image
// resource, made a pixmap and kept as the resource in place of the image
// the first time; a null pixmap when the document has none.
QPixmap PicturePixmap(QTextDocument &document, const QTextImageFormat &format);

// Lets LAYOUT draw its pictures with a PictureHandler, which it owns,
// unless it already does.
void UsePictureHandler(QAbstractTextDocumentLayout &layout);
