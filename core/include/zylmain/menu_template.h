#pragma once
// Walking a standard menu template (the MENU resource layout): the items
// in order, pop-ups opening and closing, never past the template's size.
#include <windows.h>

#include <string>

namespace zylmain {

class MenuTemplateVisitor {
public:
    virtual ~MenuTemplateVisitor() = default;
    // A pop-up opens; its items follow until popupEnd.
    virtual void popupBegin(const std::string& text, UINT flags) = 0;
    virtual void popupEnd() = 0;
    // A command item, or a separator (no id and no text, or MF_SEPARATOR).
    virtual void item(UINT id, const std::string& text, UINT flags) = 0;
};

// The longest text an item keeps, in bytes of UTF-8.
constexpr size_t kMenuTextBytes = 78;

// Walks the template; false when it is damaged (cut short, an unknown
// version, or an item list that never ends). Texts are UTF-8, cut to
// kMenuTextBytes on a character boundary.
bool walkMenuTemplate(const BYTE* data, size_t size, MenuTemplateVisitor& visitor);

}  // namespace zylmain
