/*
 * Keeps the twelve-slot file lists in the SETTINGS section of Settings.ini beside the program and
 * edits them as plain string lists. Load, Save and AddToTop all pass their lists through padded,
 * so those three always hand on exactly SlotCount entries, while Moved works on the list exactly
 * as given.
 */
#include "editor/core/FileSlotList.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"

namespace {
const QString kSection = QStringLiteral("SETTINGS");

// Pads with empty slots, or cuts from the end, until there are exactly SlotCount entries, so an
// empty list gives twelve free slots.
QStringList padded(QStringList slots)
{
    while (slots.size() < FileSlotList::SlotCount)
        slots << QString();
    while (slots.size() > FileSlotList::SlotCount)
        slots.removeLast();
    return slots;
}
} // namespace

QString FileSlotList::KeyOf(const QString &prefix, int n)
{
    // The number is padded with zeros to two digits, so prefix "My file " and 3 give "My file 03";
    // a number above 99 would take three digits.
    return prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString FileSlotList::NameOf(const QString &path)
{
    // With no "/" at all lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QStringList FileSlotList::Load(const QString &prefix)
{
    QStringList slots;
    try {
        const IniFile ini(ProgramFile(QStringLiteral("Settings.ini")));
        for (int n = 1; n <= SlotCount; ++n)
            slots << ini.ReadString(kSection, KeyOf(prefix, n), QString());
    } catch (const std::exception &) { }
    // Slots read before an exception are kept, and padded fills the rest as free slots.
    return padded(slots);
}

bool FileSlotList::Save(const QString &prefix, const QStringList &slots)
{
    const QStringList all = padded(slots);
    // All twelve keys are collected first and written by the single Write call below.
    IniBatch batch;
    for (int n = 1; n <= SlotCount; ++n)
        batch.WriteString(kSection, KeyOf(prefix, n), all.at(n - 1));
    try {
        IniFile ini(ProgramFile(QStringLiteral("Settings.ini")));
        ini.Write(batch);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

QStringList FileSlotList::AddToTop(const QStringList &slots, const QString &file)
{
    QStringList result = padded(slots);
    if (file.isEmpty()) // an unnamed document enters nothing
        return result;
    // Only the first entry equal to FILE is removed, and the match is exact and case-sensitive.
    const int at = static_cast<int>(result.indexOf(file));
    if (at >= 0)
        result.removeAt(at);
    result.prepend(file);
    // A file already in slot 5 is removed and put first, which leaves 12 entries; a new file makes
    // 13, and padded drops the last one.
    return padded(result);
}

std::optional<QStringList> FileSlotList::Moved(const QStringList &slots, int row, int step)
{
    const int to = row + step;
    // No padding is done here, so bounds are checked against the list's own size and an
    // out-of-range row or target gives nullopt.
    if (row < 0 || row >= slots.size() || to < 0 || to >= slots.size())
        return std::nullopt;
    QStringList result = slots;
    result.swapItemsAt(row, to);
    return result;
}

FileSlotList::MyFilesButtons FileSlotList::MyFilesButtonsFor(bool usedRow)
{
    return {usedRow, usedRow, usedRow, !usedRow};
}
