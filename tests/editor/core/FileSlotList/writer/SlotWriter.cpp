// Saves the recent-files list of one copy ROUNDS times:
//   SlotWriter FOLDER NAME ROUNDS
// Round R stores "/NAME/R/01" ... "/NAME/R/12". A save that fails (the lock
// was not had in time) is skipped, as a settings operation skips it.
#include "editor/core/FileSlotList.h"
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    SetProgramFolder(args[1]);
    const int rounds = args[3].toInt();
    for (int r = 1; r <= rounds; ++r) {
        QStringList slots;
        for (int n = 1; n <= FileSlotList::SlotCount; ++n)
            slots
                << QStringLiteral("/%1/%2/%3").arg(args[2]).arg(r).arg(n, 2, 10, QLatin1Char('0'));
        FileSlotList::Save(QStringLiteral("Recent file "), slots);
    }
    return 0;
}
