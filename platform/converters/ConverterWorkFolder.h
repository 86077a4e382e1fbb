#pragma once

#include <QString>

// The private folders the converter modules work in: one for each
// conversion, in the temporary folder, named after the process that made
// it, so that what a program killed in the middle of a conversion left
// behind can be told from the folders of programs still running.

// The template of a new work folder of this process for QTemporaryDir, in
// TEMPFOLDER (the system's temporary folder when empty).
QString ConverterWorkFolderTemplate(const QString &tempFolder = QString());

// The process that made the work folder named NAME (a name, not a path);
// 0 when NAME is not the name of a work folder.
qint64 ConverterWorkFolderOwner(const QString &name);

// Removes the work folders in TEMPFOLDER (the system's temporary folder
// when empty), with everything in them, whose process has ended; those of
// running processes, of other users, links and everything else stay. The number removed.
int RemoveAbandonedConverterFolders(const QString &tempFolder = QString());
