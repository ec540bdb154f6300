#pragma once
// The component properties command (1571, Alt+Enter or a double click):
// the property sheet of the selected components, with the report's own
// pages for the selection.
#include <windows.h>

class CODComponent;
class CODComponentSet;
class CODModel;

// Enabled while an open, writable report shows a selection on its page
// and no print command runs.
LRESULT repComponentPropertiesState();
// Runs the sheet; 1 after it ran, 0 without a page or on a locked page.
LRESULT repShowComponentProperties();
// Adds to `set` the partner of a connector line (the line named by its
// property 0x10013), so that both lines are edited together; nothing for
// other components. A partner missing from `model` or no line raises
// error 1001.
void repAddLinkedLine(const CODComponent& component, const CODModel& model, CODComponentSet& set);
