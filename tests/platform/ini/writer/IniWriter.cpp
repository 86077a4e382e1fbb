// Writes the values 1..COUNT to one key of a profile file:
//   IniWriter FILE SECTION KEY COUNT
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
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
