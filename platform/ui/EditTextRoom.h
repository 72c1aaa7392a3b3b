// The room an edit leaves for its text inside its frame, padding and margins, as the theme
// draws them.
#pragma once

#include <wx/textctrl.h>

/// The width a one-line `edit` needs to show `textWidth` pixels of text whole: the text and the
/// theme's padding and border on both sides. Right before the edit is first shown too, when
/// wxTextCtrl::GetSizeFromTextSize does not know the theme's sizes yet.
int EditWidthForText(const wxTextCtrl* edit, int textWidth);

/// The width of the area in which a shown one-line `edit` draws its text; 0 before it is shown.
int EditTextRoom(const wxTextCtrl* edit);
