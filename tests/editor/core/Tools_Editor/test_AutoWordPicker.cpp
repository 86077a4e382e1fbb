/*
 * With the margin flag set the picker sits 107 pixels right of the caret, otherwise 3; height
 * unchanged.
 */
#include "editor/core/Tools_Editor.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoWordRules, PickerStandsRightOfTheCaretAndOfTheWritersMargin)
{
    EXPECT_EQ(AutoWordPickerPlace(QPoint(50, 20), true, 100), QPoint(157, 20));
    EXPECT_EQ(AutoWordPickerPlace(QPoint(50, 20), false, 100), QPoint(53, 20));
}

} // namespace
