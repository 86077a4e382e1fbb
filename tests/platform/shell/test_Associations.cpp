/*
 * Tests how file types are tied to the program on a freedesktop-style desktop: first the pure
 * helpers that quote Exec lines and edit mimeapps.list text, then the functions that write desktop
 * entries, the mimeapps.list default, a backup of the earlier default and theme icons.
 * AssociationFilesTest clears those files before and after each test, so every fixture test starts
 * with no mimeapps.list, backup or entries. Later tests hand the written entries to gio and
 * desktop-file-validate and skip when those tools are absent; BuildMimeDatabase gives gio a
 * private MIME database so its answers do not depend on what the system has installed.
 */
#include "platform/shell/Associations.h"
#include "tests/support/FileBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A MIME database in FOLDER holding TYPES as the system's own definitions
// state them; an empty result when the definitions or the tool to build it
// are missing, else a failure message of the build or "ok".
QString BuildMimeDatabase(const QString &folder, const QStringList &types)
{
    // An empty result here tells the caller to skip the test rather than fail it.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    const QString source = QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime/packages/freedesktop.org.xml"));
    if (tool.isEmpty() || source.isEmpty())
        return {};
    const QByteArray definitions = ReadFileBytes(source);
    QByteArray package = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mime-info "
                         "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const QString &type : types) {
        // Each type's definition is copied from its opening tag through the end of "</mime-type>",
        // whose 12 bytes are added to end; a type missing from the definitions also yields an
        // empty result.
        const int start = definitions.indexOf("<mime-type type=\"" + type.toUtf8() + '"');
        const int end = definitions.indexOf("</mime-type>", start);
        if (start < 0 || end < 0)
            return {};
        package += definitions.mid(start, end + 12 - start) + '\n';
    }
    package += "</mime-info>\n";
    if (!WriteFileBytes(folder + QStringLiteral("/packages/talvero-test.xml"), package))
        return QStringLiteral("the package cannot be written");
    QProcess build;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set to 0 so the tool skips syncing each file it writes to disk.
    environment.insert(QStringLiteral("PKGSYSTEM_ENABLE_FSYNC"), QStringLiteral("0"));
    build.setProcessEnvironment(environment);
    // Merged channels let readAll return both output streams as the failure message.
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.start(tool, {folder});
    // A timeout after 60 seconds or a nonzero exit returns the tool's output, which differs from
    // "ok" and so shows up in the caller's ASSERT_EQ.
    if (!build.waitForFinished(60000) || build.exitCode() != 0)
        return QString::fromUtf8(build.readAll());
    return QStringLiteral("ok");
}

const QString kRtf = QStringLiteral("Talvero RTF-File");
const QString kTxt = QStringLiteral("Talvero TXT-File");
// Index 0 is the rich-text entry and index 1 the plain-text one; tests compare
// CurrentDefaultApplication against these ids.
const QStringList kOwn
    = {QStringLiteral("talvero-rtf-file.desktop"), QStringLiteral("talvero-txt-file.desktop")};

// Every test starts without mimeapps.list, backup or desktop entries.
class AssociationFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    // The last step deletes a folder standing at the mimeapps.list path, which
    // FailedWriteOrDeleteIsReported creates and QFile::remove cannot delete.
    static void clean()
    {
        QFile::remove(MimeAppsFile());
        QFile::remove(AssociationBackupFile());
        QDir(ApplicationsFolder()).removeRecursively();
        QDir(QFileInfo(MimeAppsFile()).absolutePath() + QStringLiteral("/mimeapps.list"))
            .removeRecursively();
    }
    static QString program() { return QCoreApplication::applicationFilePath(); }
    // Path of the desktop entry written for a display name, as DesktopIdForName names it.
    static QString entry(const QString &name)
    {
        return ApplicationsFolder() + QLatin1Char('/') + DesktopIdForName(name);
    }
};

TEST(AssociationRules, ExecLineQuotesEveryCharacterThatCouldChangeTheCommand)
{
    const struct
    {
        QString path;
        QString fileValue; // as written after "Exec=", before the field code
    } cases[] = {
        {QStringLiteral("/usr/bin/talvero"), QStringLiteral("\"/usr/bin/talvero\"")},
        {QStringLiteral("/opt/my apps/talvero"), QStringLiteral("\"/opt/my apps/talvero\"")},
        {QStringLiteral("/opt/a\"b"), QStringLiteral("\"/opt/a\\\\\"b\"")},
        {QStringLiteral("/opt/$HOME/t"), QStringLiteral("\"/opt/\\\\$HOME/t\"")},
        {QStringLiteral("/opt/`id`/t"), QStringLiteral("\"/opt/\\\\`id\\\\`/t\"")},
        {QStringLiteral("/opt/100%f/t"), QStringLiteral("\"/opt/100%%f/t\"")},
        {QStringLiteral("/opt/a\\b"), QStringLiteral("\"/opt/a\\\\\\\\b\"")},
        {QStringLiteral("/opt/a;b&c|d"), QStringLiteral("\"/opt/a;b&c|d\"")},
        {QStringLiteral("/opt/a\nb"), QStringLiteral("\"/opt/a\\nb\"")},
    };
    for (const auto &c : cases) {
        // Each path is quoted as an Exec argument and then escaped as a desktop value, and
        // ExecProgram must turn that back into the path. A single backslash becomes two inside the
        // quoted argument and each of those doubles again in the value, hence four; "%" is doubled
        // because %f is a field code, and a newline becomes \n. Characters such as ;, & and | need
        // nothing once inside the quotes.
        const QString written = EscapeDesktopValue(QuoteExecArgument(c.path));
        EXPECT_EQ(written, c.fileValue) << c.path.toStdString();
        EXPECT_EQ(ExecProgram(written + QStringLiteral(" %f -p")), c.path) << c.path.toStdString();
    }
}

TEST(AssociationRules, ExecProgramUnescapesWhatOthersWrote)
{
    const struct
    {
        QString fileValue;
        QString program;
    } cases[] = {
        {QStringLiteral("talvero %f"), QStringLiteral("talvero")},
        {QStringLiteral("/usr/bin/talvero"), QStringLiteral("/usr/bin/talvero")},
        {QStringLiteral("\"/a b/t\" %U"), QStringLiteral("/a b/t")},
        {QStringLiteral("\"/a\\sb\""), QStringLiteral("/a b")},
        {QString(), QString()},
    };
    // ExecProgram returns the first argument: unquoted text up to a space, quoted text without its
    // quotes, \s read as a space, and an empty string for an empty value.
    for (const auto &c : cases)
        EXPECT_EQ(ExecProgram(c.fileValue), c.program) << c.fileValue.toStdString();
}

TEST(AssociationRules, MimeAppsLineEditingKeepsEveryOtherByte)
{
    const QString rtf = QStringLiteral("application/rtf");
    const QString ours = QStringLiteral("talvero-rtf-file.desktop;");
    const struct
    {
        const char *name;
        QByteArray before;
        std::optional<QString> value;
        QByteArray after;
    } cases[] = {
        {"empty file gets the group", "", ours,
            "[Default Applications]\napplication/rtf=talvero-rtf-file.desktop;\n"},
        {"no final newline", "[Added Associations]\ntext/x-c=a.desktop;", ours,
            "[Added Associations]\ntext/x-c=a.desktop;\n"
            "[Default Applications]\napplication/rtf=talvero-rtf-file.desktop;\n"},
        {"line replaced in place, CRLF kept",
            "# mine\r\n[Default Applications]\r\ntext/plain=b.desktop\r\napplication/rtf = "
            "w.desktop;x.desktop;\r\nimage/png=c.desktop\r\n",
            ours,
            "# mine\r\n[Default Applications]\r\ntext/plain=b.desktop\r\napplication/rtf="
            "talvero-rtf-file.desktop;\r\nimage/png=c.desktop\r\n"},
        {"added after the group's last entry",
            "[Default Applications]\ntext/plain=b.desktop\n\n# next\n[Added Associations]\n"
            "application/rtf=w.desktop;\n",
            ours,
            "[Default Applications]\ntext/plain=b.desktop\napplication/rtf=talvero-rtf-file."
            "desktop;\n\n# next\n[Added Associations]\napplication/rtf=w.desktop;\n"},
        {"removed line", "[Default Applications]\ntext/plain=b.desktop\napplication/rtf=t;\n",
            std::nullopt, "[Default Applications]\ntext/plain=b.desktop\n"},
        {"group left empty removed",
            "[Added Associations]\nx=y\n[Default Applications]\napplication/rtf=t;\n", std::nullopt,
            "[Added Associations]\nx=y\n"},
        {"other group's key untouched", "[Added Associations]\napplication/rtf=t;\n", std::nullopt,
            "[Added Associations]\napplication/rtf=t;\n"},
    };
    // Only the [Default Applications] group is edited: a new line goes right after that group's
    // last key, before blank lines and comments; a replaced line loses the spaces around '=' and
    // keeps the file's CRLF endings; a file without a final newline gets one before the group is
    // appended; removing the only key removes the group header too.
    for (const auto &c : cases)
        EXPECT_EQ(SetDefaultApplication(c.before, rtf, c.value), c.after) << c.name;
    // The spaces around '=' are dropped but the trailing ';' stays; a key that appears only in
    // another group gives no value.
    EXPECT_EQ(DefaultApplication("[Default Applications]\napplication/rtf = a;b;\n", rtf),
        QStringLiteral("a;b;"));
    EXPECT_EQ(DefaultApplication("[Added Associations]\napplication/rtf=a;\n", rtf), std::nullopt);
    // The leading space is trimmed and the id ends at the first ';'.
    EXPECT_EQ(FirstDesktopId(QStringLiteral(" a.desktop;b.desktop;")), QStringLiteral("a.desktop"));
}

TEST_F(AssociationFilesTest, AssociateThenUnassociateLeavesMimeAppsByteIdentical)
{
    // Each fixture, and no file at all for the empty one, must come back byte for byte after
    // associating and unassociating both types.
    const QByteArray fixtures[] = {
        "",
        "# keep me\n[Added Associations]\napplication/rtf=other.desktop;\n",
        "[Default Applications]\r\napplication/rtf=other.desktop;libre.desktop;\r\n"
        "text/plain=gedit.desktop\r\n\r\n[Removed Associations]\r\ntext/plain=x.desktop\r\n",
        "[Default Applications]\ntext/html=firefox.desktop\n",
    };
    for (const QByteArray &fixture : fixtures) {
        if (!fixture.isEmpty()) {
            ASSERT_TRUE(WriteFileBytes(MimeAppsFile(), fixture));
        }
        // Associating twice in a row must still restore the first state, so the second round,
        // which finds our own default, must not replace the backup of the user's.
        for (int round = 0; round < 2; ++round) {
            AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
            AssociateFileType(QStringLiteral(".txt"), kTxt, program(), kOwn);
            EXPECT_EQ(CurrentDefaultApplication(QStringLiteral("application/rtf")), kOwn[0]);
            EXPECT_EQ(CurrentDefaultApplication(QStringLiteral("text/plain")), kOwn[1]);
        }
        UnassociateFileType(QStringLiteral(".rtf"), kRtf, kOwn);
        UnassociateFileType(QStringLiteral(".txt"), kTxt, kOwn);
        EXPECT_EQ(QFileInfo::exists(MimeAppsFile()), !fixture.isEmpty());
        EXPECT_EQ(ReadFileBytes(MimeAppsFile()), fixture);
        // Not just the backup file but the folder holding it must be gone.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(AssociationBackupFile()).absolutePath()));
        EXPECT_FALSE(QFileInfo::exists(entry(kRtf)));
        EXPECT_FALSE(QFileInfo::exists(entry(kTxt)));
        clean();
    }
}

TEST_F(AssociationFilesTest, BackupIsMadeOnceAndNeverHoldsOurOwnEntry)
{
    ASSERT_TRUE(
        WriteFileBytes(MimeAppsFile(), "[Default Applications]\napplication/rtf=other.desktop;\n"));
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    // The backup taken before the first association holds the earlier default, and a second
    // association leaves it unchanged.
    const QByteArray backup = ReadFileBytes(AssociationBackupFile());
    EXPECT_EQ(DefaultApplication(backup, QStringLiteral("application/rtf")),
        QStringLiteral("other.desktop;"));
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    EXPECT_EQ(ReadFileBytes(AssociationBackupFile()), backup);

    // Our own default with no backup (removed by hand) is not backed up.
    clean();
    ASSERT_TRUE(WriteFileBytes(
        MimeAppsFile(), "[Default Applications]\napplication/rtf=talvero-txt-file.desktop;\n"));
    // kOwn[1] as the rich-text default is still one of ours, so no backup is made.
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    EXPECT_FALSE(QFileInfo::exists(AssociationBackupFile()));
}

TEST_F(AssociationFilesTest, AnotherProgramsDefaultIsNeverRemoved)
{
    const QByteArray other = "[Default Applications]\napplication/rtf=other.desktop;\n";
    ASSERT_TRUE(WriteFileBytes(MimeAppsFile(), other));
    ASSERT_TRUE(WriteFileBytes(entry(kRtf), "[Desktop Entry]\n"));
    // Removal leaves both the other program's default and our entry in place.
    UnassociateFileType(QStringLiteral(".rtf"), kRtf, kOwn);
    EXPECT_EQ(ReadFileBytes(MimeAppsFile()), other);
    EXPECT_TRUE(QFileInfo::exists(entry(kRtf)));
}

// The user's latest choice of another program is what a removal restores,
// and "/u" leaves nothing of ours whatever the desktop opens a type with.
TEST_F(AssociationFilesTest, ARemovalRestoresTheUsersLatestChoiceAndUninstallLeavesNothing)
{
    const QString rtf = QStringLiteral("application/rtf");
    // Stands for the user picking a program: it rewrites the default line directly, outside the
    // association functions.
    const auto userChooses = [&rtf](const QString &id) {
        ASSERT_TRUE(WriteFileBytes(
            MimeAppsFile(), SetDefaultApplication(ReadFileBytes(MimeAppsFile()), rtf, id)));
    };
    userChooses(QStringLiteral("first.desktop;"));
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    userChooses(QStringLiteral("second.desktop;"));
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    UnassociateFileType(QStringLiteral(".rtf"), kRtf, kOwn);
    // The removal restores the program chosen between the two associations, not the one before the
    // first, so a later association refreshes the backup from the user's newer choice.
    EXPECT_EQ(CurrentDefaultApplication(rtf), QStringLiteral("second.desktop"));

    // Another program takes the type over after ours: "/u" keeps its default
    // and removes our entry and the backup; a later association and removal
    // put back that program, not the one from before our first association.
    userChooses(QStringLiteral("first.desktop;"));
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    userChooses(QStringLiteral("third.desktop;"));
    // RemoveFileTypeAssociation is the removal done for "/u"; with third.desktop as the default it
    // keeps that line.
    RemoveFileTypeAssociation(QStringLiteral(".rtf"), kRtf, kOwn);
    EXPECT_EQ(CurrentDefaultApplication(rtf), QStringLiteral("third.desktop"));
    EXPECT_FALSE(QFileInfo::exists(entry(kRtf)));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(AssociationBackupFile()).absolutePath()));
    // The backup having been dropped, this association backs up third.desktop, which the next
    // removal puts back.
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    RemoveFileTypeAssociation(QStringLiteral(".rtf"), kRtf, kOwn);
    EXPECT_EQ(CurrentDefaultApplication(rtf), QStringLiteral("third.desktop"));

    // Our id further down another program's list goes; other lists are kept
    // byte for byte.
    const struct
    {
        const char *before;
        const char *after;
    } cases[] = {
        {"[Default Applications]\napplication/rtf=other.desktop;talvero-rtf-file.desktop;\n",
            "[Default Applications]\napplication/rtf=other.desktop;\n"},
        {"[Default Applications]\napplication/rtf=other.desktop\n",
            "[Default Applications]\napplication/rtf=other.desktop\n"},
        {"[Default Applications]\napplication/rtf=talvero-rtf-file.desktop;\ntext/plain=x;\n",
            "[Default Applications]\ntext/plain=x;\n"},
    };
    // Our id after another program's is cut from the list, a list without ours is left alone even
    // without a trailing ';', and a line naming only ours goes whole; the entry file goes in every
    // case.
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteFileBytes(MimeAppsFile(), c.before));
        ASSERT_TRUE(WriteFileBytes(entry(kRtf), "[Desktop Entry]\n"));
        RemoveFileTypeAssociation(QStringLiteral(".rtf"), kRtf, kOwn);
        EXPECT_EQ(ReadFileBytes(MimeAppsFile()), QByteArray(c.after)) << c.before;
        EXPECT_FALSE(QFileInfo::exists(entry(kRtf)));
    }
}

// The desktop cannot start a program from a path that holds "%": such an
// entry is refused with a message and nothing is written.
TEST_F(AssociationFilesTest, AProgramPathTheDesktopCannotStartIsRefused)
{
    const QString apps = QStringLiteral("[Default Applications]\napplication/rtf=other.desktop;\n");
    ASSERT_TRUE(WriteFileBytes(MimeAppsFile(), apps.toUtf8()));
    for (const QString &path :
        {QStringLiteral("/opt/100%/Talvero"), QStringLiteral("/opt/a%f/Talvero")}) {
        // A '%' anywhere in the path is refused, not only one that forms a field code such as %f.
        EXPECT_FALSE(DesktopEntryCanStart(path));
        try {
            AssociateFileType(QStringLiteral(".rtf"), kRtf, path, kOwn);
            ADD_FAILURE() << "no refusal";
        } catch (const std::runtime_error &e) {
            // The error message names the refused path.
            EXPECT_TRUE(QString::fromLocal8Bit(e.what()).contains(path)) << e.what();
        }
        EXPECT_THROW(
            AddAllFilesEntry(QStringLiteral("Open with Talvero"), path), std::runtime_error);
    }
    // Refusal happens before any write: the list, backup and applications folder are as before.
    EXPECT_EQ(ReadFileBytes(MimeAppsFile()), apps.toUtf8());
    EXPECT_FALSE(QFileInfo::exists(AssociationBackupFile()));
    EXPECT_FALSE(QFileInfo::exists(ApplicationsFolder()));
    // Quotes, '$', non-ASCII letters, backticks, backslashes, ';' and '#' are all accepted.
    EXPECT_TRUE(DesktopEntryCanStart(QStringLiteral("/opt/my \"apps\"/$x/ü `\\;#/Talvero")));
}

// Every path an entry is written for starts its program through the
// desktop's own launcher.
TEST_F(AssociationFilesTest, TheDesktopStartsTheProgramOfEveryEntryWeWrite)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString marker = root.filePath(QStringLiteral("started"));
    const QString document = root.filePath(QStringLiteral("a letter.rtf"));
    ASSERT_TRUE(WriteFileBytes(document, "{\\rtf1 Dear reader}"));
    const QStringList folders = {QStringLiteral("plain"), QStringLiteral("with space"),
        QStringLiteral("quote \" and ' too"), QStringLiteral("$HOME `id` \\ back"),
        QStringLiteral("semi;colon=#[x]"), QStringLiteral("Zürich ~*?&|<>(){}!"),
        QStringLiteral("tab\there"), QStringLiteral("line\nbreak")};
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString program = root.filePath(folder) + QStringLiteral("/Talvero");
        ASSERT_TRUE(QDir().mkpath(root.filePath(folder)));
        // The script writes each argument followed by '|' into a file beside its folder, then
        // renames it to the marker, so a marker that exists is always complete.
        ASSERT_TRUE(WriteFileBytes(program,
            "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/../part\"\n"
            "mv \"$(dirname \"$0\")/../part\" \"$(dirname \"$0\")/../started\"\n"));
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        AssociateFileType(QStringLiteral(".rtf"), kRtf, program, kOwn);
        AddAllFilesEntry(QStringLiteral("Open with Talvero"), program);
        for (const QString &name : {kRtf, QStringLiteral("Open with Talvero")}) {
            QFile::remove(marker);
            QProcess launch;
            launch.setProcessChannelMode(QProcess::MergedChannels);
            // gio starts the desktop entry file itself with the document as its one file argument.
            launch.start(gio, {QStringLiteral("launch"), entry(name), document});
            ASSERT_TRUE(launch.waitForFinished(30000));
            EXPECT_EQ(launch.exitCode(), 0) << launch.readAll().toStdString();
            // The program runs detached from the launcher; it writes the
            // marker whole, by a rename.
            for (int i = 0; i < 1500 && !QFileInfo::exists(marker); ++i)
                QThread::msleep(20);
            // The wait above lasts up to 1500 × 20 ms = 30 seconds; the script must have received
            // the document path as its only argument, in the file system's encoding.
            EXPECT_EQ(ReadFileBytes(marker), QFile::encodeName(document) + '|')
                << name.toStdString();
        }
    }
}

TEST_F(AssociationFilesTest, OpenCommandMustRunThisVeryProgramFile)
{
    const QString odd = QStringLiteral("/opt/my \"apps\"/$x/`100`\\/talvero");
    AssociateFileType(QStringLiteral(".rtf"), kRtf, odd, kOwn);
    // Only the exact path counts: a last component differing in case, or the path cut at its first
    // space, does not, and a type with no entry gives false.
    EXPECT_TRUE(FileTypeEntryRuns(kRtf, odd));
    EXPECT_FALSE(FileTypeEntryRuns(kRtf, QStringLiteral("/opt/my \"apps\"/$x/`100`\\/Talvero")));
    EXPECT_FALSE(FileTypeEntryRuns(kRtf, QStringLiteral("/opt/my")));
    EXPECT_FALSE(FileTypeEntryRuns(kTxt, odd)); // no entry at all
}

TEST_F(AssociationFilesTest, FailedWriteOrDeleteIsReported)
{
    // A folder where the file should be cannot be replaced or deleted.
    QDir().mkpath(MimeAppsFile() + QStringLiteral("/blocked"));
    // With a folder at the mimeapps.list path, writing the default must throw rather than fail
    // quietly.
    EXPECT_THROW(
        AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn), std::runtime_error);
    clean();
    // A folder at the entry path makes both removing and writing that entry throw.
    QDir().mkpath(entry(QStringLiteral("Open with Talvero")) + QStringLiteral("/blocked"));
    EXPECT_THROW(RemoveAllFilesEntry(QStringLiteral("Open with Talvero")), std::runtime_error);
    EXPECT_THROW(
        AddAllFilesEntry(QStringLiteral("Open with Talvero"), program()), std::runtime_error);
}

TEST_F(AssociationFilesTest, EveryEntryNamesTheIconThatWritingItInstalls)
{
    const QDir theme(DataFolder() + QStringLiteral("/icons/hicolor"));
    // The theme folder is cleared first so every icon found below was installed by the calls that
    // follow.
    QDir(theme).removeRecursively();
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    AssociateFileType(QStringLiteral(".txt"), kTxt, program(), kOwn);
    AddAllFilesEntry(QStringLiteral("Open with Talvero"), program());
    for (const QString &name : {kRtf, kTxt, QStringLiteral("Open with Talvero")}) {
        const QByteArray text = ReadFileBytes(entry(name));
        EXPECT_TRUE(text.contains("\nIcon=talvero\n")) << text.toStdString();
    }
    const struct
    {
        const char *file;
        int size; // 0: the scalable drawing
    } files[] = {{"16x16/apps/talvero.png", 16}, {"32x32/apps/talvero.png", 32},
        {"48x48/apps/talvero.png", 48}, {"256x256/apps/talvero.png", 256},
        {"scalable/apps/talvero.svg", 0}};
    for (const auto &f : files) {
        const QString path = theme.filePath(QString::fromLatin1(f.file));
        ASSERT_TRUE(QFileInfo::exists(path)) << f.file;
        // Bitmaps are loaded to check their pixel size; size 0 marks the drawing, checked only for
        // an <svg element.
        if (f.size > 0) {
            const QImage image(path);
            EXPECT_EQ(image.size(), QSize(f.size, f.size)) << f.file;
        } else {
            EXPECT_TRUE(ReadFileBytes(path).contains("<svg")) << f.file;
        }
    }

    RemoveDesktopIcon();
    for (const auto &f : files)
        EXPECT_FALSE(QFileInfo::exists(theme.filePath(QString::fromLatin1(f.file)))) << f.file;
    // Removal also deletes the size folders it emptied.
    EXPECT_FALSE(theme.exists(QStringLiteral("16x16"))) << "an emptied size folder stays";
}

TEST_F(AssociationFilesTest, EntriesPassTheValidatorAndTheDesktopUsesThem)
{
    // The rich-text entry is first written for a path with '$', quotes, backticks and a trailing
    // backslash, the heaviest escaping the validator sees here.
    const QString odd = QDir::tempPath() + QStringLiteral("/talvero test $x \"q\" `5`\\");
    AssociateFileType(QStringLiteral(".rtf"), kRtf, odd, kOwn);
    AssociateFileType(QStringLiteral(".txt"), kTxt, program(), kOwn);
    AddAllFilesEntry(QStringLiteral("Open with Talvero"), program());
    const QString validator
        = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    for (const QString &name : {kRtf, kTxt, QStringLiteral("Open with Talvero")}) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(validator, {entry(name)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        // The output must hold no "error" even when the validator exits with 0.
        EXPECT_FALSE(p.readAll().contains("error")) << name.toStdString();
    }

    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    // The rich-text entry is rewritten for the running program before gio is asked about it.
    AssociateFileType(QStringLiteral(".rtf"), kRtf, program(), kOwn);
    // gio must not read what other programs change meanwhile: the system's
    // MIME database is rebuilt whenever a package is installed, and the
    // system's applications and default lists change with them. It gets a
    // database of its own, built from the system's definitions of the types
    // asked about, and no system folders.
    QTemporaryDir system;
    ASSERT_TRUE(system.isValid());
    const QString mimeFolder = system.filePath(QStringLiteral("share/mime"));
    const QString database = BuildMimeDatabase(
        mimeFolder, {QStringLiteral("application/rtf"), QStringLiteral("text/plain")});
    if (database.isEmpty())
        GTEST_SKIP() << "no shared MIME database to build from";
    ASSERT_EQ(database, QStringLiteral("ok"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the data and config dirs are replaced: XDG_DATA_DIRS holds just the private MIME
    // database, XDG_CONFIG_DIRS names a folder that is never created, and the user's own folders,
    // where the entries and list were written, stay as inherited. GIO_USE_VFS=local keeps gio on
    // the plain local file system.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), system.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), system.filePath(QStringLiteral("xdg")));
    environment.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
    // Only standard output is returned; a timeout counts as a failure but still returns what was
    // read.
    const auto run = [&gio, &environment](const QStringList &arguments) {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(gio, arguments);
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // The type the desktop gives a file of each extension, and the alias of
    // the rich-text type, all open with our entries.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(
        WriteFileBytes(files.filePath(QStringLiteral("letter.rtf")), "{\\rtf1 Dear reader}"));
    ASSERT_TRUE(WriteFileBytes(files.filePath(QStringLiteral("notes.txt")), "Dear reader"));
    const struct
    {
        QString mime;
        QString file; // empty: no file of this type is asked about
        QString id;
    } cases[] = {
        {QStringLiteral("application/rtf"), QStringLiteral("letter.rtf"), kOwn[0]},
        {QStringLiteral("text/rtf"), QString(), kOwn[0]},
        {QStringLiteral("text/plain"), QStringLiteral("notes.txt"), kOwn[1]},
    };
    for (const auto &c : cases) {
        if (!c.file.isEmpty()) {
            const QString info = run({QStringLiteral("info"), QStringLiteral("-a"),
                QStringLiteral("standard::content-type"), files.filePath(c.file)});
            EXPECT_TRUE(info.contains(QStringLiteral("content-type: ") + c.mime))
                << info.toStdString();
        }
        // gio mime lists the default application after a colon, so the check looks for ": "
        // followed by our id; text/rtf is asked about only by type, since a .rtf file is given
        // application/rtf.
        const QString out = run({QStringLiteral("mime"), c.mime});
        EXPECT_TRUE(out.contains(QStringLiteral(": ") + c.id)) << out.toStdString();
    }
}

} // namespace
