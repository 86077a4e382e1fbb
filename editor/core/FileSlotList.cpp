#include "editor/core/FileSlotList.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ini/IniFile.h"

namespace {
const QString kSection = QStringLiteral("SETTINGS");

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
    return prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString FileSlotList::NameOf(const QString &path)
{
    int cut = -1;
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        cut = std::max(cut, static_cast<int>(path.lastIndexOf(c)));
    return path.mid(cut + 1);
}

QStringList FileSlotList::Load(const QString &prefix)
{
    QStringList slots;
    try {
        const IniFile ini(ProgramFile(QStringLiteral("Settings.ini")));
        for (int n = 1; n <= SlotCount; ++n)
            slots << ini.ReadString(kSection, KeyOf(prefix, n), QString());
    } catch (const std::exception &) { }
    return padded(slots);
}

bool FileSlotList::Save(const QString &prefix, const QStringList &slots)
{
    const QStringList all = padded(slots);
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
    const int at = static_cast<int>(result.indexOf(file));
    if (at >= 0)
        result.removeAt(at);
    result.prepend(file);
    return padded(result);
}
