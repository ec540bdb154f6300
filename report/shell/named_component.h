#pragma once
// The frame of the exports that fill a named component of the open report:
// the component is looked for on every page, filled, redrawn and the
// report marked changed; the page shown before is shown again afterwards.
#include <drawkit/drawkit.h>

#include <functional>

// TRUE when `fill` answered 0 for the component of that name (any level,
// or with `topLevelOnly` only one that lies on the page itself); FALSE
// without a report, a name or such a component, and when `fill` answered
// anything else. `fill` checks the component's class itself.
BOOL repFillNamedComponent(LPCSTR componentName, bool topLevelOnly, const std::function<int(CODComponent&)>& fill);
