// Fuzz target: a menu template walked as the bitmap menu loads it, the
// menus built from what the walk meets. Nothing is read past the
// template's size.
#include <cstdint>
#include <vector>

#include <windows.h>

#include "zylmain/menu_template.h"

namespace {

// Builds real menus, as a loaded bitmap menu does.
class MenuBuilder : public zylmain::MenuTemplateVisitor {
public:
    MenuBuilder() { m_stack.push_back(::CreatePopupMenu()); }
    ~MenuBuilder() override { ::DestroyMenu(m_stack.front()); }
    MenuBuilder(const MenuBuilder&) = delete;
    MenuBuilder& operator=(const MenuBuilder&) = delete;

    void popupBegin(const std::string& text, UINT flags) override {
        HMENU popup = ::CreatePopupMenu();
        ::AppendMenu(m_stack.back(), MF_POPUP | (flags & MF_GRAYED), reinterpret_cast<UINT_PTR>(popup), text.c_str());
        m_stack.push_back(popup);
    }
    void popupEnd() override {
        if (m_stack.size() > 1) m_stack.pop_back();
    }
    void item(UINT id, const std::string& text, UINT flags) override {
        ::AppendMenu(m_stack.back(), (flags & (MF_GRAYED | MF_CHECKED)) | (id || !text.empty() ? 0 : MF_SEPARATOR),
                     id, text.c_str());
    }

private:
    std::vector<HMENU> m_stack;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that reading past it is seen.
    std::vector<BYTE> bytes(data, data + size);
    MenuBuilder builder;
    zylmain::walkMenuTemplate(bytes.data(), bytes.size(), builder);
    return 0;
}
