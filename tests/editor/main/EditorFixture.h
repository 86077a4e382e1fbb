#pragma once

#include "platform/dialogs/MessageDialog.h"
#include "tests/support/TempProgramFolder.h"

#include <QStringList>
#include <Qt>

class RichEdit;
class TApp;

#include <gtest/gtest.h>
#include <memory>

// The whole editor built as at start-up, in a temporary program folder,
// with every message box answered by the test.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the windows with ARGUMENTS; Settings.ini exists unless FIRSTRUN.
    void start(const QStringList &arguments = {}, bool firstRun = false);

    TApp *app() const;
    RichEdit *edit() const;
    // Presses a key in the editing area as the user would.
    void press(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {});

    std::unique_ptr<TempProgramFolder> folder;
    QStringList messages; // texts of the message boxes shown
    int answer = mrOk; // what every message box answers
};
