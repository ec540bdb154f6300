#pragma once
// What the exports that change a named component share: the component is
// sought on every page of the open report, changed, redrawn and the report
// marked modified, and the page that was current before is shown again.
#include <drawkit/drawkit.h>

#include <functional>

// FALSE without a report or a name, when no component has the name, or
// when `change` answered false; the report's errors pass to the caller.
BOOL repChangeComponentOnAnyPage(LPCSTR componentName, const std::function<bool(CODComponent&)>& change);
