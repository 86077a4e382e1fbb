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
    static const QRegularExpression slot(QStringLiteral("^/(copy\\d)/(\\d+)/(\\d\\d)$"));
    QString owner;
    for (int n = 1; n <= slots.size(); ++n) {
        const QRegularExpressionMatch m = slot.match(slots.at(n - 1));
        if (!m.hasMatch() || m.captured(3).toInt() != n)
            return ::testing::AssertionFailure()
                << "slot " << n << ": " << slots.join(u',').toStdString();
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
    for (;;) {
        bool running = false;
        for (const auto &copy : copies) {
            copy->waitForFinished(1);
            running = running || copy->state() != QProcess::NotRunning;
        }
        const QStringList slots = FileSlotList::Load(QStringLiteral("Recent file "));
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
    EXPECT_EQ(bytes.count("Recent file "), 12);
    EXPECT_EQ(bytes.count("[SETTINGS]"), 1);
}

} // namespace
