// Shared main of every test program: a QApplication on the offscreen
// platform, so widget tests need no display, and a private home with its
// own XDG folders, so no test touches the real user's files.
#include "platform/widgets/FocusStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/talvero-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QString base = home.path();
    const struct
    {
        const char *variable;
        const char *folder;
    } folders[] = {{"HOME", ""},
                   {"XDG_CONFIG_HOME", "/.config"},
                   {"XDG_DATA_HOME", "/.local/share"},
                   {"XDG_CACHE_HOME", "/.cache"},
                   {"XDG_STATE_HOME", "/.local/state"},
                   {"XDG_RUNTIME_DIR", "/.runtime"}};
    for (const auto &f : folders) {
        const QString path = base + QString::fromLatin1(f.folder);
        QDir().mkpath(path);
        qputenv(f.variable, QFile::encodeName(path));
    }
    QFile::setPermissions(base + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The programs' own look, so that what a test sees is what a user does.
    UseFocusStyle();
    return RUN_ALL_TESTS();
}
