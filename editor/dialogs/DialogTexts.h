#pragma once

#include "editor/core/LanguageTexts.h"

// The dialog windows' captions and the writers-mode popup menu from the
// language file; read once, after every dialog window exists. With the
// built-in texts they keep their English captions.
TextSectionList DialogTextSections();
void LoadDialogTexts();
