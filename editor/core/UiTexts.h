#pragma once

// The UI text table (the Text* variables of Global): its built-in English
// and whether a language file replaces it.

// The 34 UI texts in built-in English.
void LoadDefaultTexts();

// True while LanguageFile names no language file: empty, or exactly
// "English.ini" (letter case counts).
bool UsesBuiltInTexts();
