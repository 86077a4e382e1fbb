#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Word documents read by the system's AbiWord (its command-line converter),
// run as a child process in a private temporary folder.

// What the child may use before it is stopped and the document counts as not
// taken: its running time, its address space and the size of the RTF file it
// writes (no file of the child may grow larger).
struct WordChildLimits
{
    int timeoutMs = 0;
    qint64 memoryBytes = 0;
    qint64 outputBytes = 0;
};

// The limits for a document of INPUTSIZE bytes: 60 s for the whole import,
// an address space of 640 MB and eight times the input (AbiWord takes about
// 200 MB for a novel of 2 MB), and RTF of eight times the input, at least
// 4 MB. AbiWord's RTF of a document is 0.4 to 0.8 times its size for plain
// prose and up to 5.5 times for tables or text in other scripts (escaped
// characters); a picture is written in hexadecimal, twice its bytes.
WordChildLimits WordChildLimitsFor(qint64 inputSize);

// Tests give the import a time limit of their own; 0 returns to the one of
// WordChildLimitsFor.
void SetWordImportTimeLimit(int ms);

// How an import's time limit of LIMITMS is spent, the three adding up to
// it: the child is started and may run for runMs from the start of the
// conversion; ending it (the kill, collecting it, removing its folder) may
// take endMs; editorMs is left for what the program does around the
// conversion (reading the file, loading the module, the format tests, the
// failure message; 0.4 s on a machine with a load of 34 on 8 cores).
struct WordRunTimes
{
    int runMs = 0;
    int endMs = 0;
    int editorMs = 0;
};
WordRunTimes WordRunTimesFor(int limitMs);

// The abiword program on the search path (or the one set below); empty when
// there is none.
QString WordToRtfProgram();
// Tests put a program of their own in its place; empty returns to abiword.
void SetWordToRtfProgram(const QString &program);

// The child's arguments: RTF written to OUTPUT, the document as an absolute
// path after "--", so no file name can turn into an option.
QStringList WordToRtfArguments(const QString &output, const QString &document);

// The child's environment: BASE with its home, the XDG folders and the
// temporary folder inside FOLDER, so nothing is written into the user's own
// settings, and without a display (the conversion needs none).
QProcessEnvironment WordChildEnvironment(const QProcessEnvironment &base, const QString &folder);

// Runs the converter over the Word document at PATH and gives the RTF it
// wrote in RTF. The child runs in a process group of its own inside a private
// temporary folder named after this process (ConverterWorkFolderTemplate);
// the whole group is ended when the call returns, and the folder is removed
// with everything in it. The child ends with the program however the
// program ends (WordChildRun). False, with the reason in WHY, when the
// program is missing, cannot start, crashes (also by going over its
// limits), ends with a non-zero code, runs past its share of the time limit
// (WordRunTimesFor), or writes no RTF or more than the limit.
bool RunWordToRtf(
    const QString &path, QByteArray &rtf, QString &why, const WordChildLimits &limits);
// The same with the limits for the size of the document at PATH (and the
// time limit a test set).
bool RunWordToRtf(const QString &path, QByteArray &rtf, QString &why);
