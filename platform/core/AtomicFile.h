#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Writes BYTES as the new content of FILENAME: into a temporary file beside
// it (with the permissions of the old file), flushed to the disk, which
// then takes the old file's place in one rename. A failed save leaves the
// previous file exactly as it was and no temporary file behind. A symbolic
// link keeps pointing where it did: its target is replaced.
// The temporary file is named "<name>.talvero-save-XXXXXX"; one that a save
// of the same file left behind when it was killed is removed by the next
// save (one that a running save still holds is left alone).
// Where no file can be made in the folder (a file the user may write in a
// folder the user may not), an existing file is written in place instead,
// its room on the disk taken before the first byte changes where the file
// system allows.
// On failure returns false and sets REASON to the system's text for the
// call that failed ("No space left on device", "Permission denied").
bool WriteFileAtomically(const QString &fileName, const QByteArray &bytes, QString *reason);

// Tests replace the system's write(2) to make a save fail as a full disk
// does; nullptr returns to the real one.
using FileWriteFunction = ssize_t (*)(int fd, const void *data, size_t size);
void SetFileWriteFunction(FileWriteFunction write);

// Tests replace the making of the temporary file (mkostemp(3)) to make it
// fail as in a folder the user may not write; nullptr returns to the real one.
using TempFileFunction = int (*)(char *pattern, int flags);
void SetTempFileFunction(TempFileFunction create);
