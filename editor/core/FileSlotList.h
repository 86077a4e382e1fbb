#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The twelve slots of a file list ("My files", "Recent files"): full paths,
// an empty text for a free slot, kept in the settings file as "<prefix>01"
// to "<prefix>12".
namespace FileSlotList {
constexpr int SlotCount = 12;

// The stored key of slot N (1..12): "Recent file 01".
QString KeyOf(const QString &prefix, int n);

// The shown name of a path: the text after its last "/" (a "\" or ":" is
// part of a file name here).
QString NameOf(const QString &path);

// The twelve slots from the settings file (a missing key is a free slot);
// a failing read ends the operation and leaves the remaining slots free.
QStringList Load(const QString &prefix);

// Writes all twelve slots as one change of the file, so the copy that
// writes last decides the whole list; false (and the file as it was) when
// the file could not be written.
bool Save(const QString &prefix, const QStringList &slots);

// The recent list with FILE entered at the top: the first slot equal to it
// moves up, or FILE is inserted and the last slot drops out. An empty FILE
// changes nothing.
QStringList AddToTop(const QStringList &slots, const QString &file);
// SLOTS with row ROW (0-based) moved STEP (-1 up, +1 down) places: it
// changes places with its neighbour. Nothing at the first or last row.
std::optional<QStringList> Moved(const QStringList &slots, int row, int step);

// The My files buttons after a row click: a used row (one that shows a
// name) may be opened and deleted, a free one is for adding.
struct MyFilesButtons
{
    bool openEnabled;
    bool openDefault;
    bool deleteEnabled;
    bool addDefault;
};
MyFilesButtons MyFilesButtonsFor(bool usedRow);
} // namespace FileSlotList
