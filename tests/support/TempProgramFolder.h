#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder for one test: the program's own files are
// looked up here while it lives; the real folder is restored afterwards.
class TempProgramFolder
{
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder &) = delete;
    TempProgramFolder &operator=(const TempProgramFolder &) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString &name) const;
    // Writes CONTENT (UTF-8) to NAME inside the folder, creating folders.
    void write(const QString &name, const QByteArray &content) const;
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;

private:
    QTemporaryDir dir_;
};
