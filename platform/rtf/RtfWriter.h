#pragma once

#include <QByteArray>

class QTextDocument;

// The RTF of the document's characters FROM up to TO (document positions).
// Every paragraph of the range, the last one too, ends in \par, so that the
// reader, which drops a trailing mark, gives back exactly the range; a range
// that ends in a paragraph break therefore ends in two marks. With SETTINGS
// the document's default tab stops, page size and margins are written too.
QByteArray WriteRtf(const QTextDocument &document, int from, int to, bool settings);
