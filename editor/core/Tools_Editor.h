#pragma once

// Editing area layout: the text inset, word wrap and writers mode.

// Sets the text rectangle of the editing area: the left inset
// EditorLeftMargin inside its frame.
void ApplyEditorMargins();

void LoadWritersModeSetting();
void LoadWordWrapSetting();
void LoadEditorLayout();
void SaveEditorLayout();
