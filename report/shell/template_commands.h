#pragma once
// The page template commands of the report menus and the template edit
// bar: 1579 choose the template for new pages, 1580 save the page as a
// page template, 1590 edit a page template, 1596 a new page template,
// 1620 end the editing of a template page. Each state answers 1 or 2.
#include <windows.h>

LRESULT repPageTemplateState(UINT id);
// What the command answers: the chooser's or the name dialog's answer, 0
// for a new template, 2 when the person cancelled the question whether
// the changed page is kept first (then `mark` is cleared: nothing happened).
LRESULT repRunPageTemplateCommand(UINT id, bool& mark);
