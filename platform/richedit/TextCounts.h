#pragma once

#include <QStringView>
#include <QtGlobal>

// Characters and words of a text, counted in one pass. Every character from
// code 32 up counts (the space included); tabs, line breaks and the other
// control codes do not. A word is a maximal run of characters above 32, so
// punctuation and the no-break space belong to the word they stand in.
// A surrogate pair is one character.
struct TextCounts
{
    qint64 Characters = 0;
    qint64 Words = 0;
};
TextCounts CountText(QStringView Text);
