#pragma once
// The library's page on the host's Options sheet.
class CPropertySheet;

namespace dgm {

// The template bytes of one of the library's dialogs (language-relative id).
const void* dialogTemplate(unsigned baseId);

// Phase 1 and 2 of the option sheet event: the page goes in at position 5
// and comes out again (and is deleted).
void insertOptionsPage(CPropertySheet* sheet);
void removeOptionsPage(CPropertySheet* sheet);

}  // namespace dgm
