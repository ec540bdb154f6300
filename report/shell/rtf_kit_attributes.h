#pragma once
// The drawing kit's attributes of any component under the kit's ids (line
// 11-14, fill 21-26, font 31-37, text alignments 210, 220, 240), as the
// RTF export reads them. Texts answer as their drawing does (an attribute
// exists while its record does). Other components: a value stored under
// the attribute's own id comes first (image frames mark their parts' line
// and fill transparent so); then the record's field; the kit's own shapes
// draw with default line and fill records where they hold none, and ask
// for them with `defaultRecords`.
#include <drawkit/drawkit.h>

// FALSE when the component has no such attribute.
BOOL rtfGetKitAttribute(const CODComponent& component, DWORD id, int& value, BOOL defaultRecords);
BOOL rtfGetKitFace(const CODComponent& component, CString& face);
