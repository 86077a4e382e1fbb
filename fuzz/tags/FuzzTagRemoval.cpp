// libFuzzer target: Pelago's tag removal must neither crash nor hang on any
// text and any conversion table. The input is the text, then (after the
// first NUL, when there is one) the table's lines.

#include "utilities/pelago/TagRemoval.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QString text = QString::fromUtf8(split < 0 ? input : input.left(split));
    if (split < 0) {
        StripTagsText(text, nullptr);
        return 0;
    }
    const QStringList table = QString::fromUtf8(input.mid(split + 1)).split(QLatin1Char('\n'));
    StripTagsText(text, &table);
    RemoveSpans(text, table.value(0), table.value(1));
    return 0;
}
