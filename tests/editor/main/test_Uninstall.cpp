// The editor run as a program with "/u": it removes what the associations
// wrote to the desktop and ends by itself.
#include "platform/ini/IniFile.h"
#include "platform/shell/Associations.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <optional>

namespace {

// The two file-type names and the verb name given to the association calls. entry() turns each one
// into the desktop entry file that must be gone after the removal.
const QString kRtf = QStringLiteral("Talvero RTF-File");
const QString kTxt = QStringLiteral("Talvero TXT-File");
const QString kVerb = QStringLiteral("Open with Talvero");
// The desktop ids handed to every association call. The setup asserts that kOwn[0] becomes the
// default application of application/rtf once the .rtf association has run.
const QStringList kOwn
    = {QStringLiteral("talvero-rtf-file.desktop"), QStringLiteral("talvero-txt-file.desktop")};

// Builds NAME's entry path from ApplicationsFolder() and DesktopIdForName(), so the test checks
// the same file the association wrote without repeating how the id is formed.
QString entry(const QString &name)
{
    return ApplicationsFolder() + QLatin1Char('/') + DesktopIdForName(name);
}

// The home and XDG folders of this test program (set by the test main) for
// the child, the system-wide XDG folders moved into the same private home.
QProcessEnvironment childEnvironment()
{
    // Starting from this process's environment keeps the HOME and per-user XDG values the test
    // main set, so the child and the test read and write the same files.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = env.value(QStringLiteral("HOME"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), home + QStringLiteral("/system/share"));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), home + QStringLiteral("/system/xdg"));
    // Lets the child create its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

TEST(UninstallProgram, RemovesEverythingWeWroteAndEnds)
{
    // Listed in the order ReadSection is expected to return them, since the QStringList comparison
    // is order-sensitive.
    const QByteArray tweakKeys[]
        = {"File filter", "File path", "Left margin", "Lines per page", "Esc", "File type",
            "Warnings", "Tab character", "Max file size", "Undo interval", "Highlight color"};
    QStringList firstStartKeys;
    for (const QByteArray &key : tweakKeys)
        firstStartKeys << QString::fromLatin1(key);
    // The first case mixes CRLF and LF line ends and carries a comment line, so only an exact
    // restore of the original bytes passes the byte comparison.
    const struct
    {
        const char *name;
        std::optional<QByteArray> settings; // nullopt: a first start
        std::optional<QByteArray> mimeApps; // nullopt: no such file
    } cases[] = {
        {"settings present, other programs' defaults before ours",
            QByteArray("[TWEAKS]\nEsc=0\n[SETTINGS]\nRTF association=1\n"),
            QByteArray("# the user's own\n[Default Applications]\r\n"
                       "application/rtf=writer.desktop;\r\ntext/plain=gedit.desktop\r\n"
                       "[Added Associations]\r\ntext/plain=vim.desktop;\r\n")},
        {"first start, no mimeapps.list before", std::nullopt, std::nullopt},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        const QString program = folder.file(QStringLiteral("Talvero"));
        // The program is copied into the temporary folder so that it runs next to the Settings.ini
        // written there.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TALVERO_PROGRAM), program));
        if (c.settings)
            folder.write(QStringLiteral("Settings.ini"), *c.settings);
        if (c.mimeApps) {
            // Written before the associations run, so they find the user's file. The next
            // assertions expect a backup to exist exactly when this file existed.
            ASSERT_TRUE(WriteFileBytes(MimeAppsFile(), *c.mimeApps));
        }
        AssociateFileType(QStringLiteral(".rtf"), kRtf, program, kOwn);
        AssociateFileType(QStringLiteral(".txt"), kTxt, program, kOwn);
        AddAllFilesEntry(kVerb, program);
        ASSERT_EQ(CurrentDefaultApplication(QStringLiteral("application/rtf")), kOwn[0]);
        ASSERT_EQ(QFileInfo::exists(AssociationBackupFile()), c.mimeApps.has_value());
        // The association calls are expected to have installed this icon, and the removal must
        // delete it.
        const QString icon = DataFolder() + QStringLiteral("/icons/hicolor/48x48/apps/talvero.png");
        ASSERT_TRUE(QFileInfo::exists(icon));

        QProcess editor;
        editor.setProcessEnvironment(childEnvironment());
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(program, {QStringLiteral("/u")});
        ASSERT_TRUE(editor.waitForStarted());
        // Waits up to a minute. A child still running is killed and reaped before the assertion
        // fails, so it does not outlive the case.
        const bool ended = editor.waitForFinished(60000);
        if (!ended) {
            editor.kill();
            editor.waitForFinished();
        }
        ASSERT_TRUE(ended) << "the editor stayed open";
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 0);

        // With no earlier file the list must not exist, and ReadFileBytes is compared with an
        // empty array.
        EXPECT_EQ(QFileInfo::exists(MimeAppsFile()), c.mimeApps.has_value());
        EXPECT_EQ(ReadFileBytes(MimeAppsFile()), c.mimeApps.value_or(QByteArray()));
        // The whole folder holding the backup must go, not only the backup file.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(AssociationBackupFile()).absolutePath()));
        for (const QString &name : {kRtf, kTxt, kVerb})
            EXPECT_FALSE(QFileInfo::exists(entry(name))) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(icon)) << "the icon stays installed";

        // The removal itself leaves the settings alone; a first start still
        // writes its eleven TWEAKS keys and nothing else.
        if (c.settings) {
            EXPECT_EQ(folder.read(QStringLiteral("Settings.ini")), *c.settings);
        } else {
            const IniFile settings(folder.file(QStringLiteral("Settings.ini")));
            EXPECT_EQ(settings.ReadSection(QStringLiteral("TWEAKS")), firstStartKeys);
            EXPECT_FALSE(settings.SectionExists(QStringLiteral("SETTINGS")));
        }
        // The second case expects no mimeapps.list at its start, so the first case's restored file
        // is deleted here.
        QFile::remove(MimeAppsFile());
    }
}

// Another program changes text/plain after the backup was taken. The removal must keep that newer
// default rather than restoring the backed-up line, and must still drop the backup and the
// entries.
TEST(UninstallProgram, LeavesNothingOfOursWhenAnotherProgramTookATypeOver)
{
    TempProgramFolder folder;
    const QString program = folder.file(QStringLiteral("Talvero"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVERO_PROGRAM), program));
    folder.write(QStringLiteral("Settings.ini"), "[TWEAKS]\nEsc=0\n");
    ASSERT_TRUE(
        WriteFileBytes(MimeAppsFile(), "[Default Applications]\ntext/plain=gedit.desktop;\n"));
    // Only the two file types are associated here, without the all-files entry, so only their
    // entries are checked afterwards.
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program, kOwn);
    AssociateFileType(QStringLiteral(".txt"), kTxt, program, kOwn);
    ASSERT_TRUE(QFileInfo::exists(AssociationBackupFile()));
    // Another program makes itself the default of plain text.
    ASSERT_TRUE(WriteFileBytes(MimeAppsFile(),
        SetDefaultApplication(ReadFileBytes(MimeAppsFile()), QStringLiteral("text/plain"),
            QStringLiteral("kate.desktop;"))));

    QProcess editor;
    editor.setProcessEnvironment(childEnvironment());
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start(program, {QStringLiteral("/u")});
    ASSERT_TRUE(editor.waitForStarted());
    const bool ended = editor.waitForFinished(60000);
    if (!ended) {
        editor.kill();
        editor.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the editor stayed open";

    // The other program's text/plain default survives, and no line for this program's types is
    // left behind.
    EXPECT_EQ(ReadFileBytes(MimeAppsFile()),
        QByteArray("[Default Applications]\ntext/plain=kate.desktop;\n"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(AssociationBackupFile()).absolutePath()));
    for (const QString &name : {kRtf, kTxt})
        EXPECT_FALSE(QFileInfo::exists(entry(name))) << name.toStdString();
    QFile::remove(MimeAppsFile());
}

} // namespace
