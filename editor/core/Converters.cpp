/*
 * Loads one text converter module with dlopen from the converter folder, keeps its handle and
 * looked-up entry points in one static record, and drives a foreign-to-RTF conversion through
 * them. ConvertWithConverter loads the module, has it initialise and accept the file, then hands
 * ForeignToRtf a transfer buffer and ConverterOutputCallback. The callback copies each delivered
 * piece into a growing byte stream it reaches through a static OutputStream that OutputScope sets
 * for the length of the call. The conversion runs on a worker thread while a local event loop
 * keeps painting; ImportWithConverter streams the result into a RichEdit.
 */
#include "editor/core/Converters.h"

#include "editor/core/MessageBoxes.h"
#include "platform/core/LongLoop.h"
#include "platform/core/ProgramFolder.h"
#include "platform/richedit/RichEdit.h"
#include "platform/wordimport/WordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <new>

namespace {
// Every pointer is null until LoadConverter fills it; an entry point the module does not export
// stays null, and callers test it before calling.
struct LoadedConverter
{
    void *module = nullptr;
    InitConverter32Function init = nullptr;
    IsFormatCorrect32Function isFormatCorrect = nullptr;
    ForeignToRtf32Function foreignToRtf = nullptr;
    RtfToForeign32Function rtfToForeign = nullptr;
};

LoadedConverter &loaded()
{
    static LoadedConverter converter;
    return converter;
}

// The output stream of the import under way; the output function has no
// other way to reach it.
struct OutputStream
{
    ConverterHandle buffer = nullptr;
    QByteArray *bytes = nullptr;
    qsizetype position = 0;
};

OutputStream &output()
{
    static OutputStream stream;
    return stream;
}

// Written by each conversion that reaches the output stage, whether or not it succeeds.
ConverterOutputRecord &lastOutput()
{
    static ConverterOutputRecord record;
    return record;
}

template<typename Function> Function entryPoint(void *module, const char *name)
{
    return reinterpret_cast<Function>(dlsym(module, name));
}

// The hourglass while a converter works, on every way out.
class WaitCursor
{
public:
    WaitCursor()
        : shown_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool shown_;
};

// Ties the output function to one import's buffer and stream while it lives.
class OutputScope
{
public:
    // The position starts at 0 for each import; the destructor clears the record, so a call to the
    // callback after the import finds no stream and returns -1.
    OutputScope(ConverterHandle buffer, QByteArray &bytes) { output() = {buffer, &bytes, 0}; }
    ~OutputScope() { output() = {}; }
    OutputScope(const OutputScope &) = delete;
    OutputScope &operator=(const OutputScope &) = delete;
};

void freeAtExit()
{
    FreeConverter();
}

// Runs CALL, a converter's conversion, in a thread of its own and waits for
// it in a local event loop, so the windows go on painting while a converter
// works; user input is held back meanwhile, so no command can run in the
// middle of the import. Without an application the call runs here.
std::int32_t whileWindowsPaint(const std::function<std::int32_t()> &call)
{
    // An exception from CALL becomes -1, so the thread never ends by throwing and the caller
    // simply sees a failed conversion.
    std::int32_t result = -1;
    const auto guarded = [&call, &result] {
        try {
            result = call();
        } catch (...) {
            result = -1;
        }
    };
    if (!QCoreApplication::instance()) {
        guarded();
        return result;
    }
    const std::unique_ptr<QThread> worker(QThread::create(guarded));
    QEventLoop loop;
    // finished is emitted in the worker thread, so quit is queued to this thread and runs inside
    // loop.exec(), even when the worker ends before exec starts.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    const LongLoop heldBack(false);
    worker->start();
    loop.exec();
    // The thread may still be winding down after finished; waiting makes sure it has ended before
    // the unique_ptr destroys it.
    worker->wait();
    return result;
}
} // namespace

QString GetConverterFolder()
{
    const QString folder = ProgramFile(QStringLiteral("Converters"));
    if (!QFileInfo(folder).isDir())
        return QString();
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

void *ConverterModule()
{
    return loaded().module;
}

void FreeConverter()
{
    LoadedConverter &converter = loaded();
    if (converter.module)
        dlclose(converter.module);
    // Reset to all null, so no entry point of the closed module can be reached afterwards.
    converter = LoadedConverter();
}

void *LoadConverter(const QString &ConverterFile)
{
    FreeConverter();
    const QString folder = GetConverterFolder();
    // A name with a slash is refused so only files directly in the converter folder load; the old
    // module is already freed, so a failure here leaves none loaded.
    if (folder.isEmpty() || ConverterFile.isEmpty() || ConverterFile.contains(QLatin1Char('/')))
        return nullptr;
    const QByteArray path = QFile::encodeName(folder + ConverterFile);
    void *module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    static bool registered = false;
    if (!registered && QCoreApplication::instance()) {
        // Freed while the application still stands, as the modules use it.
        qAddPostRoutine(freeAtExit);
        registered = true;
    }
    LoadedConverter &converter = loaded();
    converter.module = module;
    converter.init = entryPoint<InitConverter32Function>(module, InitConverter32Name);
    converter.isFormatCorrect
        = entryPoint<IsFormatCorrect32Function>(module, IsFormatCorrect32Name);
    converter.foreignToRtf = entryPoint<ForeignToRtf32Function>(module, ForeignToRtf32Name);
    converter.rtfToForeign = entryPoint<RtfToForeign32Function>(module, RtfToForeign32Name);
    return module;
}

ConverterMemory StringToGlobal(const QString &S)
{
    const QByteArray bytes = QFile::encodeName(S);
    // One extra byte for the terminating zero; the block comes zero-initialised, so only the
    // string's bytes are copied.
    ConverterMemory block = AllocateConverterBlock(size_t(bytes.size()) + 1);
    std::memcpy(block->bytes, bytes.constData(), size_t(bytes.size()));
    return block;
}

bool ConverterAcceptsFile(const QString &FileName)
{
    const LoadedConverter &converter = loaded();
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath().toUpper());
    if (!converter.init || converter.init(nullptr, program.constData()) == 0) {
        ShowMessageDialog(QStringLiteral("Talvero"),
            QStringLiteral("Please report: InitConverter failed"), mtCustom, mbOK, {});
        return false;
    }
    const ConverterMemory file = StringToGlobal(FileName);
    const ConverterMemory className = StringToGlobal(QString());
    return converter.isFormatCorrect && converter.isFormatCorrect(file.get(), className.get()) != 0;
}

qsizetype GrownOutputSize(qsizetype size, qsizetype position, qsizetype piece)
{
    // With size 100 and position 90, a piece of 10 reaches the end (90 + 10 >= 100) and gives 125,
    // while a piece of 9 leaves 100.
    return position + piece >= size ? size + size / 4 : size;
}

std::int32_t ConverterOutputCallback(std::int32_t cchBuff, std::int32_t nPercent)
{
    Q_UNUSED(nPercent); // no progress is shown
    OutputStream &stream = output();
    // The stream must have been set by OutputScope and the piece must fit the transfer buffer
    // before anything is read from it.
    if (!stream.bytes || !stream.buffer || cchBuff > ConverterBufferSize)
        return -1;
    if (cchBuff <= 0)
        return 0;
    const unsigned char *piece = ConverterLock(stream.buffer);
    try {
        const qsizetype size = stream.bytes->size();
        const qsizetype grown = GrownOutputSize(size, stream.position, cchBuff);
        if (grown != size)
            stream.bytes->resize(grown);
        std::memcpy(stream.bytes->data() + stream.position, piece, size_t(cchBuff));
        stream.position += cchBuff;
    } catch (const std::bad_alloc &) {
        ConverterUnlock(stream.buffer);
        return -1;
    }
    ConverterUnlock(stream.buffer);
    return 0;
}

ConverterOutputRecord LastConverterOutput()
{
    return lastOutput();
}

bool ConvertWithConverter(const QString &FileName, const QString &ConverterFile, QByteArray &Rtf)
{
    Rtf.clear();
    try {
        if (!LoadConverter(ConverterFile))
            return false;
        if (!ConverterAcceptsFile(FileName))
            return false;
        const ConverterMemory subset = StringToGlobal(QString());
        const ConverterMemory className = StringToGlobal(QString());
        const ConverterMemory file = StringToGlobal(FileName);
        const ConverterMemory buffer = AllocateConverterBlock(size_t(ConverterBufferSize) + 1);
        const WaitCursor cursor;
        // Only the first position bytes are meaningful; the uninitialised rest is cut off by
        // truncate on success.
        QByteArray stream(ConverterOutputStartSize, Qt::Uninitialized);
        std::int32_t result = -1;
        qsizetype delivered = 0;
        {
            const OutputScope scope(buffer.get(), stream);
            const ForeignToRtf32Function convert = loaded().foreignToRtf;
            if (convert) {
                result = whileWindowsPaint([&] {
                    return convert(file.get(), nullptr, buffer.get(), className.get(), subset.get(),
                        &ConverterOutputCallback);
                });
            }
            // Read inside the scope, since OutputScope's destructor resets the position.
            delivered = output().position;
        }
        // Recorded before the result check, so tests see the stream's growth even for a failed
        // conversion.
        lastOutput() = {delivered, stream.size()};
        // Only a result of 0 counts as success; a module without ForeignToRtf keeps the initial
        // -1.
        if (result != 0)
            return false;
        stream.truncate(delivered);
        Rtf = std::move(stream);
        return true;
    } catch (...) {
        // Whatever a converter or the stream raised: not converted.
        Rtf.clear();
        return false;
    }
}

bool ImportWithConverter(const QString &FileName, const QString &ConverterFile, RichEdit *Edit)
{
    try {
        QByteArray rtf;
        if (!ConvertWithConverter(FileName, ConverterFile, rtf))
            return false;
        const WaitCursor cursor;
        Edit->streamIn(rtf);
        return true;
    } catch (...) {
        // Whatever the area raised: not imported.
        return false;
    }
}

unsigned WordPartsLostByConverter(const QString &FileName)
{
    return WordDocumentParts(FileName) & WordPartsTheConverterLoses;
}
