#include "editor/core/Converters.h"

#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

QString GetConverterFolder()
{
    const QString folder = ProgramFile(QStringLiteral("Converters"));
    if (!QFileInfo(folder).isDir())
        return QString();
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

bool ImportWithConverter(const QString &FileName, const QString &ConverterName, RichEdit *Edit)
{
    // No converter module can be loaded yet: none takes the file.
    Q_UNUSED(FileName);
    Q_UNUSED(ConverterName);
    Q_UNUSED(Edit);
    return false;
}
