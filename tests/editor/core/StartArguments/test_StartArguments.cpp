/*
 * Checks that start-argument parsing honours only exact lowercase switches. "/u" alone requests
 * uninstall, an existing first argument becomes the start file, and "-p" counts as a print request
 * as the second of two arguments, even when the first names no existing file, but not when first
 * or third.
 */
#include "editor/core/StartArguments.h"

#include <gtest/gtest.h>

TEST(StartArguments, OnlyExactSwitchesCount)
{
    // Only "letter.rtf" passes the existence check, so "missing.rtf" leaves the start file empty.
    const auto exists = [](const QString &name) { return name == QLatin1String("letter.rtf"); };
    const struct
    {
        QStringList args;
        bool uninstall;
        const char *startFile;
        bool print;
    } cases[] = {
        {{}, false, "", false},
        {{"/u"}, true, "", false},
        {{"/U"}, false, "", false},
        {{"-u"}, false, "", false},
        {{"letter.rtf"}, false, "letter.rtf", false},
        {{"letter.rtf", "-p"}, false, "letter.rtf", true},
        {{"letter.rtf", "-P"}, false, "letter.rtf", false},
        {{"-p"}, false, "", false},
        {{"missing.rtf", "-p"}, false, "", true},
        {{"letter.rtf", "x", "-p"}, false, "letter.rtf", false},
    };
    for (const auto &c : cases) {
        const StartArguments r = ParseStartArguments(c.args, exists);
        EXPECT_EQ(r.uninstall, c.uninstall) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.startFile, QString::fromLatin1(c.startFile)) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.printRequest, c.print) << c.args.join(' ').toStdString();
    }
}
