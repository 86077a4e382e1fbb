#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class QTextDocument;

// Inline pictures are decoded only when they are painted, at the size they
// are shown, so that a document of large pictures costs what its visible
// pictures show. Their file data stays with the picture's format and is
// written back unchanged, whether or not it could be shown.

// A picture whose pixels would pass this count is not decoded.
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;
// What one document's decoded pictures may hold together, in pixels.
constexpr qint64 kMaxDocumentPicturePixels = 256LL * 1024 * 1024;
// The largest side of a picture before its scale, in twips (44 inches): a
// larger goal size is read as this.
constexpr int kMaxPictureTwips = 2 * 31680;

// The size in document pixels a picture is shown at before its scale: each
// side from GOAL (twips) where it gives one (not 0), else from PIXELS at 96
// per inch. A side taken from the pixels that is larger than a goal can be
// is brought down to kMaxPictureTwips, as a goal is, and when both sides
// are taken from the pixels the picture keeps its proportions: the size
// written back as the goal is then read back the same.
QSizeF PictureUnscaledSize(const QSize &goal, const QSize &pixels);

// The pixel size that the header of DATA (a PNG or JPEG file) states, read
// without decoding the picture; an empty size when it states none.
QSize PicturePixelSize(const QByteArray &data);

// The name of the picture DATA shown at SHOWN (in pixels) in a document.
QString PictureResourceName(const QByteArray &data, const QSizeF &shown);

// Lets DOCUMENT show the picture DATA under NAME (PictureResourceName):
// its image is made the first time it is painted.
void KeepPicture(QTextDocument &document, const QString &name, const QByteArray &data);

// The image that shows DATA (PIXELS large) at SHOWN: decoded at that size
// (never larger than its own), or, when it is over the bound, when BUDGET
// (pixels left for the document) cannot hold it or when it cannot be
// decoded, a framed placeholder. BUDGET is reduced by what a decoded
// picture takes.
QImage PictureImage(
    const QByteArray &data, const QSize &pixels, const QSizeF &shown, qint64 &budget);
