#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <vector>

// The icon of Talvero and its utilities: one drawing, shipped as a scalable
// picture and as pictures of fixed sizes from 16 to 256 pixels.

// The sizes the icon ships in, smallest first.
const std::vector<int> &AppIconSizes();

// The icon with every size it ships in.
QIcon AppIcon();

// Makes it the icon of every window of the running application that has
// none of its own.
void SetApplicationIcon();

// The name the desktop knows the icon by ("Icon=" of a desktop entry).
QString AppIconName();

// The icon's files below DATAHOME (the user's data folder) as the
// freedesktop icon theme keeps them: icons/hicolor/NxN/apps/talvero.png for
// every size and icons/hicolor/scalable/apps/talvero.svg.
QStringList AppIconFiles(const QString &DataHome);

// Writes those files (each replaced as a whole); raises std::runtime_error
// naming the file that could not be written.
void InstallAppIcon(const QString &DataHome);
// Deletes them, and the folders they leave empty up to the theme's own.
void RemoveAppIcon(const QString &DataHome);
