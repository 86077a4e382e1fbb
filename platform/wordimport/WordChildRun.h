#pragma once

#include <QString>

#include <sys/types.h>

// The converter child under way in this process, and how it ends with the
// program. While a WordChildRun lives:
// - a SIGTERM, SIGHUP or SIGINT that would end the program (its action is
//   the default one) ends the child's whole process group at once; the
//   run's own thread sees it in signalArrived(), removes the private folder
//   and passes the signal on, so the program then ends as it would have;
// - the end of the program through exit() ends the group and removes the
//   folder.
// The child itself ends with the thread that started it (a parent-death
// signal), which covers a program killed outright; the folder then stays
// until the next start removes it (RemoveAbandonedConverterFolders).
// One run at a time.
class WordChildRun
{
public:
    WordChildRun(pid_t group, const QString &folder);
    ~WordChildRun();
    WordChildRun(const WordChildRun &) = delete;
    WordChildRun &operator=(const WordChildRun &) = delete;

    // The signal that arrived since the run began; 0 while none did.
    int signalArrived() const;

    // Gives the signals their actions of before and raises signal NUMBER again in
    // this thread, which ends the program.
    void passOnSignal(int number);
};

// Removes FOLDER with everything in it, without following links; system
// calls only, so it also serves at the end of the program.
void RemoveFolderTree(const char *folder);
