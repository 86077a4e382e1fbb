// A second process for the profile-file tests.
//   IniWriter FILE SECTION KEY COUNT   writes the values 1..COUNT to one key
//   IniWriter --hold FILE              holds FILE's lock until stdin closes
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--hold")) {
        QLockFile lock(args[2] + QStringLiteral(".lock"));
        if (!lock.tryLock(5000))
            return 1;
        std::printf("held\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) { }
        return 0;
    }
    if (args.size() != 5)
        return 2;
    IniFile ini(args[1]);
    const int count = args[4].toInt();
    try {
        for (int i = 1; i <= count; ++i)
            ini.WriteInteger(args[2], args[3], i);
    } catch (const IniError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
