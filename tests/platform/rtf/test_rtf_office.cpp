#include "FixtureFile.h"
#include "RtfDocumentCases.h"
#include "RtfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The words of each paragraph, one entry per paragraph that holds any: a
// line break counts as the end of a paragraph (plain text has nothing
// else), and a picture is no word.
QStringList ParagraphWords(QString text)
{
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QChar(0xFEFF));
    text.remove(QChar(0x00AD)); // a soft hyphen shows only where a line breaks
    QStringList paragraphs;
    QString words;
    bool inWord = false;
    const auto endParagraph = [&] {
        if (!words.isEmpty())
            paragraphs << words;
        words.clear();
        inWord = false;
    };
    for (const QChar c : qAsConst(text)) {
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\r' || u == '\f' || u == QChar::ParagraphSeparator
            || u == QChar::LineSeparator) {
            endParagraph();
        } else if (c.isSpace()) {
            inWord = false;
        } else {
            if (!inWord && !words.isEmpty())
                words += QLatin1Char(' ');
            words += c;
            inWord = true;
        }
    }
    endParagraph();
    return paragraphs;
}

// Our RTF of each shared fixture and of each small document, converted to
// text by the office suite, holds the words our own reader reads in it, in
// the same paragraphs; of the documents with lists that give no labels of
// their own and of the Word converter's links, it holds the words (labels
// and link texts included) the office suite reads in the original. All
// documents go to one run of the office suite.
TEST(RtfOfficeSuite, ReadsOurRtfAsTheSameWordsInTheSameParagraphs)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "no office suite installed";

    std::vector<std::pair<QString, QByteArray>> documents;
    const char *const fixtures[] = {"features.rtf", "features-pandoc.rtf", "track.rtf",
        "lists-nolabels.rtf", "lists-older.rtf", "lists-wordimport.rtf", "links-abiword.rtf"};
    const size_t firstWithOriginal = 3; // from here on compared with the originals too
    for (const char *name : fixtures)
        documents.emplace_back(QString::fromLatin1(name).chopped(4), Fixture(name));
    int number = 0;
    for (const RtfDocumentCase &c : kRtfDocumentCases)
        documents.emplace_back(QStringLiteral("case%1").arg(++number), QByteArray(c.rtf));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList arguments {QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
        QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
        dir.filePath(QStringLiteral("out"))};
    for (size_t i = firstWithOriginal; i < std::size(fixtures); ++i) {
        const QString path = dir.filePath(documents[i].first + QStringLiteral("-original.rtf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(documents[i].second);
        arguments << path;
    }
    std::vector<QStringList> expected;
    for (const auto &[name, rtf] : documents) {
        QTextDocument read;
        LoadRtf(read, rtf);
        const QByteArray written = DocumentToRtf(read);
        QTextDocument reread;
        LoadRtf(reread, written);
        expected.push_back(ParagraphWords(reread.toRawText()));
        const QString path = dir.filePath(name + QStringLiteral(".rtf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(written);
        arguments << path;
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(office, arguments);
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForFinished(240000)) << process.readAll().constData();

    const auto converted = [&dir](const QString &name) {
        QFile file(dir.filePath(QStringLiteral("out/") + name + QStringLiteral(".txt")));
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << name.toStdString() << " was not converted";
            return QString();
        }
        QStringDecoder utf8(QStringConverter::Utf8);
        return QString(utf8.decode(file.readAll()));
    };
    for (size_t i = 0; i < documents.size(); ++i) {
        const QString &name = documents[i].first;
        const QString text = converted(name);
        const RtfDocumentCase *c
            = i >= std::size(fixtures) ? &kRtfDocumentCases[i - std::size(fixtures)] : nullptr;
        EXPECT_EQ(ParagraphWords(text).join(QLatin1Char('\n')).toStdString(),
            expected[i].join(QLatin1Char('\n')).toStdString())
            << (c ? c->name : name.toStdString()) << "\n"
            << text.toStdString();
    }

    for (size_t i = firstWithOriginal; i < std::size(fixtures); ++i) {
        const QString &name = documents[i].first;
        EXPECT_EQ(ParagraphWords(converted(name)).join(QLatin1Char('\n')).toStdString(),
            ParagraphWords(converted(name + QStringLiteral("-original")))
                .join(QLatin1Char('\n'))
                .toStdString())
            << name.toStdString();
    }
}

} // namespace
