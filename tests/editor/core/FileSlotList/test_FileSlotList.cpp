/*
 * Tests the twelve-slot file list kept in Settings.ini. The first test starts four writer
 * processes on one temporary program folder and reads the list again and again while they save. It
 * checks that every read, and the final file, holds one copy's whole list from a single round. The
 * table tests check AddToTop, NameOf and Moved against expected lists, which the slots helper pads
 * to full length.
 */
#include "editor/core/FileSlotList.h"
#include "tests/support/TempProgramFolder.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A stored list is exactly one copy's list of one round: twelve slots
// "/NAME/R/01" to "/NAME/R/12", in order.
::testing::AssertionResult isOneCopysList(const QStringList &slots)
{
    // Capture 1 is the copy, 2 the round and 3 the slot number; for example "/copy3/17/05" gives
    // owner "copy3/17" and slot 5.
    static const QRegularExpression slot(QStringLiteral("^/(copy\\d)/(\\d+)/(\\d\\d)$"));
    QString owner;
    // n starts at 1, so the slot at index n-1 must carry the number n. An empty list passes
    // because it holds no slot.
    for (int n = 1; n <= slots.size(); ++n) {
        const QRegularExpressionMatch m = slot.match(slots.at(n - 1));
        if (!m.hasMatch() || m.captured(3).toInt() != n)
            return ::testing::AssertionFailure()
                << "slot " << n << ": " << slots.join(u',').toStdString();
        // The owner joins copy and round, so a list that mixes two rounds of the same copy also
        // fails.
        const QString mine = m.captured(1) + QLatin1Char('/') + m.captured(2);
        if (owner.isEmpty())
            owner = mine;
        else if (owner != mine)
            return ::testing::AssertionFailure()
                << "mixed list: " << slots.join(u',').toStdString();
    }
    return ::testing::AssertionSuccess();
}

TEST(FileSlotList, FourCopiesSavingAtOnceLeaveOneCopysWholeList)
{
    const TempProgramFolder folder;
    // A key under another prefix is seeded so the test can check that saving "Recent file " leaves
    // it alone.
    folder.write(QStringLiteral("Settings.ini"), "[SETTINGS]\nMy file 01=/kept\n");
    const int rounds = 40;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 1; i <= 4; ++i) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->start(QStringLiteral(SLOT_WRITER_PROGRAM),
            {folder.path(), QStringLiteral("copy%1").arg(i), QString::number(rounds)});
    }
    // What any reader sees while they write, and what stays at the end.
    int seen = 0;
    // Each process is waited on for at most one millisecond, so reads overlap the writes. One more
    // read follows once all have stopped.
    for (;;) {
        bool running = false;
        for (const auto &copy : copies) {
            copy->waitForFinished(1);
            running = running || copy->state() != QProcess::NotRunning;
        }
        const QStringList slots = FileSlotList::Load(QStringLiteral("Recent file "));
        // Until some copy has saved, the first slot is empty and the read is not checked.
        if (!slots.constFirst().isEmpty()) {
            ++seen;
            EXPECT_TRUE(isOneCopysList(slots));
        }
        if (!running)
            break;
    }
    for (const auto &copy : copies) {
        EXPECT_EQ(copy->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy->exitCode(), 0);
    }
    EXPECT_GT(seen, 0);
    const QStringList last = FileSlotList::Load(QStringLiteral("Recent file "));
    EXPECT_TRUE(isOneCopysList(last));
    EXPECT_EQ(FileSlotList::Load(QStringLiteral("My file ")).constFirst(), QStringLiteral("/kept"));
    const QByteArray bytes = folder.read(QStringLiteral("Settings.ini"));
    // Exactly twelve keys and one section header show that the saves replaced the entries rather
    // than adding to them.
    EXPECT_EQ(bytes.count("Recent file "), 12);
    EXPECT_EQ(bytes.count("[SETTINGS]"), 1);
}

// Pads the given paths with empty strings up to SlotCount, so each case compares a whole list.
QStringList slots(std::initializer_list<const char *> used)
{
    QStringList list;
    for (const char *path : used)
        list << QString::fromUtf8(path);
    while (list.size() < FileSlotList::SlotCount)
        list << QString();
    return list;
}

TEST(FileSlotList, AddToTopMovesOrInsertsAndKeepsTwelve)
{
    QStringList twelve;
    for (int n = 1; n <= 12; ++n)
        twelve << QStringLiteral("/f%1").arg(n);
    // With all twelve slots used, "/new" goes first and "/f12" drops off the end.
    QStringList newest = twelve;
    newest.prepend(QStringLiteral("/new"));
    newest.removeLast();
    const struct
    {
        const char *name;
        QStringList before;
        const char *file;
        QStringList after;
    } cases[] = {
        {"known moves up", slots({"/A", "/B", "/C"}), "/B", slots({"/B", "/A", "/C"})},
        {"new goes first", slots({"/A", "/B", "/C"}), "/D", slots({"/D", "/A", "/B", "/C"})},
        {"first stays", slots({"/A", "/B"}), "/A", slots({"/A", "/B"})},
        {"twelve used drop the last", twelve, "/new", newest},
        {"a free slot shifts like a used one", slots({"/A", "", "/C"}), "/C",
            slots({"/C", "/A", ""})},
        {"letter case makes another entry", slots({"/a.txt"}), "/A.txt",
            slots({"/A.txt", "/a.txt"})},
        {"an unnamed document enters nothing", slots({"/A"}), "", slots({"/A"})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileSlotList::AddToTop(c.before, QString::fromUtf8(c.file)), c.after) << c.name;
}

TEST(FileSlotList, ShownNamesAndMoves)
{
    const struct
    {
        const char *path;
        const char *name;
    } names[] = {
        {"/home/writer/novel.rtf", "novel.rtf"},
        {"/home/writer/a:b\\c.txt", "a:b\\c.txt"},
        {"/home/writer/folder/", ""},
        {"plain.txt", "plain.txt"},
        {"", ""},
    };
    for (const auto &c : names)
        EXPECT_EQ(FileSlotList::NameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name))
            << c.path;

    const QStringList list = slots({"/A", "", "/C"});
    // Moving the first slot up, or the last slot down, gives a false result.
    EXPECT_FALSE(FileSlotList::Moved(list, 0, -1));
    EXPECT_FALSE(FileSlotList::Moved(list, 11, 1));
    EXPECT_EQ(FileSlotList::Moved(list, 2, -1), slots({"/A", "/C", ""}));
    // A free slot moves like a used one.
    EXPECT_EQ(FileSlotList::Moved(list, 0, 1), slots({"", "/A", "/C"}));
}

} // namespace
