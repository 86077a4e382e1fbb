#pragma once

// The editor's global state. These are plain variables, read and written
// directly by the units that need them; before start-up sets them strings
// are empty, numbers 0 and booleans false.

#include "platform/formats/Colors.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

// Document states.
constexpr int StateNew = 0;
constexpr int StateModified = 1;
constexpr int StateSaved = 2;

// Font style set of the copy-format buffer.
enum FontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using FontStyles = int;

// Language file in "Languages/" beside the program; empty or "English.ini"
// means the built-in texts.
extern QString LanguageFile;

// The UI text table, in declaration order.
extern QString TextYes;
extern QString TextNo;
extern QString TextCancel;
extern QString TextOK;
extern QString TextRetry;
extern QString TextInformation;
extern QString TextConfirmation;
extern QString TextSave;
extern QString TextRevert;
extern QString TextRemoveAllFormatting;
extern QString TextOverwriteSelectedFile;
extern QString TextDeleteSelectedFile;
extern QString TextDeleteAllRecentFiles;
extern QString TextNoSearchText;
extern QString TextRetryFromBegin;
extern QString TextRetryFromEnd;
extern QString TextReplacementsMade;
extern QString TextBinaryNotSaved;
extern QString TextCannotOpen;
extern QString TextFileTooLarge;
extern QString TextIncorrectValue;
extern QString TextWords;
extern QString TextChars;
extern QString TextLines;
extern QString TextPages;
extern QString TextNew;
extern QString TextModified;
extern QString TextSaved;
extern QString TextInsert;
extern QString TextOverwrite;
extern QString TextReplacing;
extern QString TextPrinting;
extern QString TextPrintSelection;
extern QString TextPrint;

extern int DocumentState; // StateNew, StateModified or StateSaved
extern QString DocumentFileName; // full path; empty while unnamed
extern QString FileType; // "RTF", "TXT" or "BIN"
extern int FontDialogLoaded;
extern int ParagraphDialogLoaded;
extern int OpenStartFile; // 1 when the first argument names an existing file
extern QString StartFileName; // that argument, unchanged
extern QString FileFilter; // filter of the open dialog
extern qint64 MaxFileSize; // bytes; larger files ask first
extern QString TabCharacter; // shown for a tab by the control-character view
extern int LinesPerPage; // lines of an estimated page
extern QString DateFormat;
extern QString TimeFormat;
extern int DefaultFileType; // type of a new document: 0 RTF, 1 TXT
extern int AutoIndent; // 1: Enter repeats the leading indent
extern QString DefaultFolder; // initial folder of the file dialogs
extern int EditorLeftMargin; // text inset in pixels
extern QString DefaultFontName;
extern int DefaultFontSize; // points
extern bool MultipleUndoEnabled;
extern bool AutoWordCount;
extern bool EscExits;
extern bool LargeFileWarning;
extern TColor HighlightColor;
extern bool FullScreen;
extern bool MaximizedBeforeFullScreen;
extern QRect BoundsBeforeFullScreen; // outer bounds when full screen began
extern QString LastSearchText; // as typed, escapes not expanded

// Copy-format buffer.
extern QString CopiedFontName;
extern int CopiedFontSize;
extern int CopiedTabWidth;
extern FontStyles CopiedFontStyle;
extern Qt::Alignment CopiedAlignment;
extern TColor CopiedFontColor;
extern int CopiedFirstIndent;
extern TColor CopiedHighlight;

// Print margins in hundredths of an inch.
extern int PrintMarginLeft;
extern int PrintMarginRight;
extern int PrintMarginTop;
extern int PrintMarginBottom;

// The program's command-line arguments after the program name, as the
// platform split them. Start-up sets them; ParseStartArguments reads them.
extern QStringList CommandLineArguments;

#include "editor/core/MainWindowParts.h"

// The main window's components, as its routines reach them.
extern MainWindowParts App;
