#pragma once

#include <cstddef>

// The commands of the main window, in the order of its action list, which
// is the order the shortcut dispatcher searches. Code reaches a command only
// through its id, so a misspelled command does not compile. Each id has its
// row, at the same place, in the main window's action table (ActionList1).
enum class ActionId : int {
    Action_View_FullScreen_Esc,
    Action_File_New,
    Action_File_NewWindow,
    Action_File_Open,
    Action_File_MyFiles,
    Action_File_RecentFiles,
    Action_File_Save,
    Action_File_SaveAs,
    Action_File_Revert,
    Action_File_PrintOptions,
    Action_File_Print,
    Action_File_Exit,
    Action_File_ExitEsc,
    Action_Edit_Undo,
    Action_Edit_Redo,
    EditCut1,
    EditCopy1,
    EditPaste1,
    Action_Edit_Paste_Plain,
    EditSelectAll1,
    Action_Edit_ChangeCase,
    Action_Insert_InsertCharacter,
    Action_Insert_InsertDate,
    Action_Insert_InsertTime,
    Action_Insert_AutoWords,
    Action_Insert_EditAutoWords,
    Action_Edit_HTML_Bold,
    Action_Edit_HTML_Italic,
    Action_Edit_HTML_Underline,
    Action_Edit_HTML_Enter,
    RichEditBold1,
    RichEditItalic1,
    RichEditUnderline1,
    RichEditStrikeOut1,
    Action_Format_Highlight,
    RichEditAlignLeft1,
    RichEditAlignRight1,
    RichEditAlignCenter1,
    Action_Format_CopyFormat,
    Action_Format_PasteFormat,
    Action_Format_RemoveFormat,
    Action_Format_TextSpecifications,
    Action_Format_Paragraph,
    Action_Search_FindSelection,
    Action_Search_FindNext,
    Action_Search_FindAndReplace,
    Action_Search_MarkLine,
    Action_Search_GoToLine,
    Action_Tools_Run,
    Action_Tools_OpenUtilsFolder,
    Action_Tools_Settings,
    Action_View_WordwrapEnabled,
    Action_View_StatusBarEnabled,
    Action_View_ControlChars,
    Action_View_Stayontop,
    Action_View_WritersMode,
    Action_View_SetEditorWidth,
    Action_View_FullScreen,
    Action_Help_Documentation,
    Action_Help_Shortcuts,
    Action_Help_About,
    Action_View_EditorIncrease,
    Action_View_EditorDecrease,
    Action_View_EditorMoveRight,
    Action_View_EditorMoveLeft,
    Action_View_EditorReset,
    Action_View_EditorCenter,
    Action_Edit_DeleteLine,
    Action_Edit_SwitchCharacters,
    Action_Edit_UpperCase,
    Action_Edit_LowerCase,
    Action_Edit_AddSpaces,
    Action_Edit_RemoveSpaces,
    Action_Format_IncreaseIndent,
    Action_Format_DecreaseIndent,
    Action_Format_IncreaseFontsize,
    Action_Format_DecreaseFontsize,
    Action_View_MaximizeRestore,
    Action_Other_InsertDoubleReturn,
    Action_Other_Explore,
    Action_Other_SetFocusToRichEdit,
    Action_Other_Wordcount,
    Action_Other_FileInfo,
    Count
};
inline constexpr std::size_t ActionCount = static_cast<std::size_t>(ActionId::Count);

// The menus of the main menu and their submenus.
enum class MenuId : int {
    None = -1,
    File1,
    Edit1,
    Insert1,
    Format1,
    Search1,
    Tools1,
    View1,
    Help1,
    Myfiles,
    Recent,
    HTML,
    Utilities,
    Count
};
inline constexpr std::size_t MenuCount = static_cast<std::size_t>(MenuId::Count);

// Entries of the main menu that stand for an action with a caption of their
// own (the action keeps its caption in the popup menus and elsewhere).
enum class MenuEntryId : int {
    Bold1,
    Italic1,
    Underline1,
    Strikeout1,
    AlignLeft1,
    AlignRight1,
    Center1,
    Count
};
inline constexpr std::size_t MenuEntryCount = static_cast<std::size_t>(MenuEntryId::Count);
