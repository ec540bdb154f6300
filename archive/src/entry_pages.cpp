#include "entry_pages.h"

ArcEntryUnits ArcEntryUnits::ForTextHeight(int textHeight) {
  ArcEntryUnits units;
  units.rowHeight = textHeight + 5;
  units.unit = units.rowHeight * 105 / 18;
  return units;
}

namespace {
ArcEntryUnits sharedUnits = ArcEntryUnits::ForTextHeight(13);
}

ArcEntryUnits arcEntryLayoutUnits(HWND) { return sharedUnits; }
ArcEntryUnits arcEntryLayoutUnits() { return sharedUnits; }
std::vector<ArcEntryField> arcEntryFieldList(CArcDoc *, int) { return {}; }
ArcEntryPlacement arcPlaceEntryFields(const std::vector<bool> &, const RECT &,
                                      ArcEntryUnits) {
  return {};
}
ArcEntryLayout arcLayoutEntryFields(ArcEntryPages &, CArcDoc *) { return {}; }
void arcBuildEntryPages(ArcEntryPages &, CArcDoc *) {}
void arcShowEntryPage(const ArcEntryPages &, CArcDoc *) {}
void arcSetPageCaptions(HWND, const std::vector<ArcEntryField> &, int) {}
bool arcCollectEntryValues(ArcEntryPages &, VARIANT *, CArcDoc *,
                           bool *changed) {
  if (changed)
    *changed = false;
  return true;
}
bool arcTabKeys(HWND, const MSG *, bool) { return false; }
bool arcEditLongText(HWND, const std::string &, std::string *, bool) {
  return false;
}
