#pragma once
// The component properties command (1571, Alt+Enter or a double click):
// the property sheet of the selected components, with the report's own
// pages for the selection.
#include <windows.h>

// Enabled while an open, writable report shows a selection on its page
// and no print command runs.
LRESULT repComponentPropertiesState();
// Runs the sheet; 1 after it ran, 0 without a page or on a locked page.
LRESULT repShowComponentProperties();
