/*
 * Checks that the built-in texts are used only when no language file is named or the name is
 * exactly English.ini, with case counting.
 */
#include "editor/core/Global.h"
#include "editor/core/UiTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(UiTextsTest, BuiltInTextsUnlessALanguageFileIsNamed)
{
    const struct
    {
        const char *file;
        bool builtIn;
    } cases[] = {{"", true}, {"English.ini", true}, {"english.ini", false}, {"Deutsch.ini", false}};
    for (const auto &c : cases) {
        LanguageFile = QString::fromLatin1(c.file);
        EXPECT_EQ(UsesBuiltInTexts(), c.builtIn) << c.file;
    }
    // Clears the global again so later tests start with no language file.
    LanguageFile.clear();
}

} // namespace
