// libFuzzer target: any bytes read as RTF must neither crash nor hang, and
// what the reader made of them must survive a save and a reload unchanged.

#include "tests/platform/rtf/RtfTestSupport.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // Everything is read as RTF: the signature is added where it is missing.
    if (!input.startsWith("{\\rtf"))
        input.prepend("{\\rtf1 ");
    const std::string difference = CheckRereadsIdentically(input);
    if (!difference.empty()) {
        std::fwrite(difference.data(), 1, difference.size(), stderr);
        std::abort();
    }
    // The same input pasted over a selection that spans a paragraph break.
    QTextDocument target;
    target.setPlainText(QStringLiteral("AB\nCD"));
    QTextCursor cursor(&target);
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    InsertRtf(cursor, input);
    if (!target.toPlainText().startsWith(QLatin1Char('A'))
        || !target.toPlainText().endsWith(QLatin1Char('D')))
        std::abort();
    return 0;
}
