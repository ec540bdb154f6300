#pragma once
// The common frame of the exports that change a named component of the
// open report: the component is looked for on every page, changed, redrawn
// and the model marked modified; the page that was current before is shown
// again afterwards, also when the change raises an error.
#include <drawkit/drawkit.h>

#include <functional>

// TRUE when a component of that name exists and `change` answered TRUE;
// FALSE without a report, a name or such a component. `topLevelOnly`:
// only a component that lies on the page itself, not inside a group.
BOOL repChangeNamedComponent(LPCSTR componentName, bool topLevelOnly,
                             const std::function<BOOL(CODComponent&)>& change);
