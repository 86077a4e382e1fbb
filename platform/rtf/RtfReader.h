#pragma once

#include "platform/rtf/Rtf.h"

#include <QtGlobal>

class QTextCursor;

// Reads the RTF in DATA into the place of the cursor's selection, as one
// edit block. Paragraphs are made lazily: a paragraph mark only means that
// the next text opens a new block, so a trailing mark adds no empty block.
RtfReadResult ReadRtf(QTextCursor &cursor, const char *data, qsizetype size);
