// libFuzzer target: the splitter of desktop-entry Exec lines must neither
// crash nor hang on any line, and any program path we quote into a line
// must come out of it unchanged.

#include "platform/shell/Associations.h"
#include "platform/shell/Shell.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    SplitExecLine(text);
    ExecProgram(text);
    UnescapeDesktopValue(text);

    // The same text as a program path, quoted as the entries we write quote it.
    const QString line = EscapeDesktopValue(QuoteExecArgument(text)) + QStringLiteral(" %f");
    const QStringList arguments = SplitExecLine(UnescapeDesktopValue(line));
    if (arguments != QStringList {text} || ExecProgram(line) != text) {
        std::fprintf(stderr, "the path does not come back: %s\n", line.toUtf8().constData());
        std::abort();
    }
    return 0;
}
