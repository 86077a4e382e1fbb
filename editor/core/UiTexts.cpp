/*
 * Fills the global Text* variables with built-in English UI texts and tells whether a language
 * file supplies them instead. LoadDefaultTexts assigns every text unconditionally, and
 * UsesBuiltInTexts decides from LanguageFile alone whether that built-in set is the one in use.
 */
#include "editor/core/UiTexts.h"

#include "editor/core/Global.h"

// Each call overwrites all 34 texts, so running it after texts were read from a language file
// replaces them with English again.
void LoadDefaultTexts()
{
    // The "&" before a letter makes that letter the button's mnemonic in Qt, so Alt+Y answers this
    // button.
    TextYes = QStringLiteral("&Yes");
    TextNo = QStringLiteral("&No");
    TextCancel = QStringLiteral("&Cancel");
    TextOK = QStringLiteral("&OK");
    TextRetry = QStringLiteral("&Retry");
    TextInformation = QStringLiteral("Information");
    TextConfirmation = QStringLiteral("Confirmation");
    TextSave = QStringLiteral("Save");
    TextRevert = QStringLiteral("Revert");
    TextRemoveAllFormatting = QStringLiteral("Remove ALL formatting and set font to default?");
    TextOverwriteSelectedFile = QStringLiteral("Overwrite selected file?");
    TextDeleteSelectedFile = QStringLiteral("Delete selected file?");
    TextDeleteAllRecentFiles = QStringLiteral("Delete ALL recent files?");
    TextNoSearchText = QStringLiteral("No text to search for.");
    TextRetryFromBegin = QStringLiteral("No more text found. Retry from begin of text?");
    TextRetryFromEnd = QStringLiteral("No more text found. Retry from end of text?");
    TextReplacementsMade = QStringLiteral("replacements maked.");
    TextBinaryNotSaved = QStringLiteral("Binary files can not be saved.");
    TextCannotOpen
        = QStringLiteral("This file can not be opened. The file is renamed, deleted or moved.");
    TextFileTooLarge = QStringLiteral("This file is > # kB. Open it anyway?");
    TextIncorrectValue = QStringLiteral("Incorrect value.");
    TextWords = QStringLiteral("Words:");
    TextChars = QStringLiteral("Chars:");
    TextLines = QStringLiteral("Lines:");
    TextPages = QStringLiteral("Pages:");
    TextNew = QStringLiteral("New");
    TextModified = QStringLiteral("Modified");
    TextSaved = QStringLiteral("Saved");
    TextInsert = QStringLiteral("Insert");
    TextOverwrite = QStringLiteral("Overwrite");
    TextReplacing = QStringLiteral("Replacing... press ESC to abort");
    TextPrinting = QStringLiteral("Printing...");
    TextPrintSelection = QStringLiteral("Print &selection...");
    TextPrint = QStringLiteral("&Print...");
}

bool UsesBuiltInTexts()
{
    // The whole string is compared, so "lang/English.ini" or "english.ini" count as a language
    // file, while "" and "English.ini" select the built-in texts.
    return LanguageFile.isEmpty() || LanguageFile == QLatin1String("English.ini");
}
