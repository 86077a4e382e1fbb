#include "RtfTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Every seed of the fuzzer's corpus (and every finding added to it) reads,
// saves and reads again unchanged.
TEST(RtfCorpus, EverySeedRereadsIdentically)
{
    const QDir corpus(QStringLiteral(RTF_CORPUS_DIR));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << RTF_CORPUS_DIR;
    for (const QString &name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QByteArray input = file.readAll();
        // The fuzzer reads every input as RTF.
        if (!input.startsWith("{\\rtf"))
            input.prepend("{\\rtf1 ");
        EXPECT_EQ(CheckRereadsIdentically(input), "") << name.toStdString();
    }
}

} // namespace
