#pragma once

#include <QString>

class RichEdit;

// Word documents through the installed text converters.

// The folder of the installed text converters ("Converters/" beside the
// program, ending in "/"), or empty when there is none.
QString GetConverterFolder();

// Imports FILENAME through the converter module CONVERTERNAME of the
// converter folder into EDIT as rich text. True when the converter loaded,
// accepted and converted the file; EDIT is left as it was otherwise.
bool ImportWithConverter(const QString &FileName, const QString &ConverterName, RichEdit *Edit);
