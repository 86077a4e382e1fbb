#pragma once

#include <QByteArray>
#include <QString>

// Whole files as bytes, for tests that compare what a routine left on disk.

// The content of PATH; empty when it is missing or cannot be read.
QByteArray ReadFileBytes(const QString &path);
// Writes DATA as the whole of PATH, making its folders; false on failure.
bool WriteFileBytes(const QString &path, const QByteArray &data);
