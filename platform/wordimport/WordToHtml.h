#pragma once

#include <QByteArray>
#include <QString>

// Word documents read by the system's wvWare, run as a child process.

// How long the child may run and how much HTML it may write before it is
// stopped and the document counts as not taken.
inline constexpr int kWordToHtmlTimeoutMs = 60 * 1000;
inline constexpr qint64 kWordToHtmlOutputCap = 256 * 1024 * 1024;

// The wvWare program on the search path (or the one set below); empty when
// there is none.
QString WordToHtmlProgram();
// Tests put a program of their own in its place; empty returns to wvWare.
void SetWordToHtmlProgram(const QString &program);

// Runs wvWare over the Word document at PATH in a private temporary folder,
// which is removed afterwards, and gives its HTML (UTF-8) in HTML. The
// document goes in as an absolute path after "--", so no file name can turn
// into an option. False, with the reason in WHY, when the program is
// missing, crashes, ends with a non-zero code, runs past TIMEOUTMS, writes
// more than CAP bytes or writes nothing.
bool RunWordToHtml(const QString &path, QByteArray &html, QString &why,
    int timeoutMs = kWordToHtmlTimeoutMs, qint64 cap = kWordToHtmlOutputCap);
