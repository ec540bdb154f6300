// Window classes: registration, lookup and class data.
#include "user/user_internal.h"

#include <algorithm>
#include <cstring>

namespace orv_user {

namespace {

// Keeps the process's window classes in one shared list and serves registration, lookup, removal
// and class data from it. Names match without regard to case, or by atom when the name is really a
// small integer. Built-in classes are added on first need, before a program's own class is stored
// or a name is looked up, and count as global. Windows point straight at their class record, so a
// change to a class reaches its existing windows, and a record may go only when no window uses it.
bool sameName(const WindowClass& c, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return equalsIgnoreCase(c.name, name);
}

// A name is taken when the same instance already holds it, or when both classes are global.
// RegisterClassEx passes false, so a module can register its own "Button" beside the built-in one,
// which has a null instance. Returns 0 on failure and the new atom otherwise.
ATOM addClass(const WNDCLASSEX& wc, bool global) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UserState& s = state();
    for (auto& c : s.classes) {
        if (sameName(*c, wc.lpszClassName) && (c->instance == wc.hInstance || (c->global && global))) {
            SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
            return 0;
        }
    }
    auto c = std::make_unique<WindowClass>();
    c->name = IS_INTRESOURCE(wc.lpszClassName) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(wc.lpszClassName))
                                                : std::string(wc.lpszClassName);
    c->atom = s.nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->classExtraBytes = wc.cbClsExtra;
    c->windowExtraBytes = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->smallIcon = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) {
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menuId = reinterpret_cast<ULONG_PTR>(wc.lpszMenuName);
        else
            c->menuName = wc.lpszMenuName;
    }
    // The extra bytes start as zero, so reading them before anything is stored gives 0.
    c->classExtra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    // A program's class becomes global through its style even though the argument was false.
    c->global = global || (wc.style & CS_GLOBALCLASS);
    // Read before the move below, which leaves c empty.
    ATOM atom = c->atom;
    // The list holds pointers, so records stay at their address as it grows and the windows' class
    // pointers remain valid.
    s.classes.push_back(std::move(c));
    return atom;
}

WNDCLASSEX fromWndClass(const WNDCLASS* wc) {
    // Zeroed first, because WNDCLASS has no small icon and that field must stay null.
    WNDCLASSEX ex{};
    ex.cbSize = sizeof(ex);
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return ex;
}

}  // namespace

// Looks for the instance's own class first, then a global one, and last a local class of another
// module. With "Button" registered both by the caller and by the system, the caller gets its own.
// Among equals the earliest registered wins.
WindowClass* findClass(LPCSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    ensureSystemClasses();
    UserState& s = state();
    WindowClass* anyLocal = nullptr;
    WindowClass* global = nullptr;
    for (auto& c : s.classes) {
        if (!sameName(*c, name)) continue;
        // An exact match ends the search at once; the two weaker matches have to wait until the
        // whole list is seen.
        if (!c->global && c->instance == instance) return c.get();
        if (c->global && !global) global = c.get();
        if (!c->global && !anyLocal) anyLocal = c.get();
    }
    // Modules here are shared libraries that pass their instance loosely:
    // a class registered by another module of the process still serves.
    return global ? global : anyLocal;
}

// The instance stays null, and the class is global whether or not the style says so. The result of
// addClass is dropped, so a name that is already global keeps its first registration.
void registerSystemClass(LPCSTR name, UINT style, WNDPROC proc, int windowExtra, HCURSOR cursor,
                         HBRUSH background) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = windowExtra;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    addClass(wc, true);
}

void ensureSystemClasses() {
    static bool done = false;
    if (done) return;
    // Set before registering, so a class lookup made during registration returns here instead of
    // starting over.
    done = true;
    registerControlClasses();
    registerCommonControlClasses();
}

}  // namespace orv_user

using namespace orv_user;

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The built-in classes go in first. A program's global class of the same name would otherwise
    // make addClass refuse the built-in one.
    ensureSystemClasses();
    return addClass(*wc, false);
}
ATOM RegisterClassExA(const WNDCLASSEX* wc) { return RegisterClassEx(wc); }

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEX ex = fromWndClass(wc);
    return RegisterClassEx(&ex);
}
ATOM RegisterClassA(const WNDCLASS* wc) { return RegisterClass(wc); }

// Only the instance that registered a class can remove it, and only when none of its windows
// exist.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    UserState& s = state();
    for (auto it = s.classes.begin(); it != s.classes.end(); ++it) {
        WindowClass* c = it->get();
        if (c->global && !(c->style & CS_GLOBALCLASS)) continue;  // system classes stay
        if (!sameName(*c, className) || c->instance != instance) continue;
        for (auto& [handle, w] : s.windows) {
            // Such a window would be left pointing at a deleted record.
            if (w->cls == c) {
                SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
                return FALSE;
            }
        }
        // Erasing invalidates the iterator, so the function has to return straight away.
        s.classes.erase(it);
        return TRUE;
    }
    SetLastError(1411);  // ERROR_CLASS_DOES_NOT_EXIST
    return FALSE;
}

BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, WNDCLASSEX* wc) {
    WindowClass* c = findClass(className, instance);
    if (!c || !wc) {
        SetLastError(1411);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->classExtraBytes;
    wc->cbWndExtra = c->windowExtraBytes;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hIconSm = c->smallIcon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // A numeric menu id goes before a name. This pointer and the class name point into the record
    // itself, so they last only as long as the class stays registered.
    wc->lpszMenuName = c->menuId ? MAKEINTRESOURCE(c->menuId) : (c->menuName.empty() ? nullptr : c->menuName.c_str());
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
    WNDCLASSEX ex{};
    // The null test comes first, so wc is written only after a successful lookup.
    if (!wc || !GetClassInfoEx(instance, className, &ex)) return FALSE;
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = ex.lpszMenuName;
    wc->lpszClassName = ex.lpszClassName;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR name, int size) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    return copyText(w->cls->name, name, size);
}
int GetClassNameA(HWND hwnd, LPSTR name, int size) { return GetClassName(hwnd, name, size); }

// Indexes from 0 up are byte offsets into the class's extra bytes; negative ones select a fixed
// field.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    WindowClass* c = w->cls;
    if (index >= 0) {
        // The whole value must fit: with 12 extra bytes and 8-byte values, offset 4 is allowed and
        // 5 is refused.
        if (static_cast<size_t>(index) + sizeof(ULONG_PTR) > c->classExtra.size()) {
            SetLastError(1413);  // ERROR_INVALID_INDEX
            return 0;
        }
        ULONG_PTR v;
        // Copied bytewise because the offset needn't be aligned for a pointer-sized value.
        std::memcpy(&v, c->classExtra.data() + index, sizeof(v));
        return v;
    }
    switch (index) {
        case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
        case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
        case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
        case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->smallIcon);
        case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
        case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->windowExtraBytes);
        case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->classExtraBytes);
        case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
        case GCL_STYLE: return c->style;
        case GCW_ATOM: return c->atom;
        // A menu given by name comes back as a pointer into the record, one given by number as the
        // number.
        case GCL_MENUNAME: return c->menuId ? c->menuId : reinterpret_cast<ULONG_PTR>(c->menuName.c_str());
        default: SetLastError(1413); return 0;
    }
}

// Changes the class itself, so the new value holds for all its windows. Returns the previous
// value; as that may be 0 too, a return of 0 alone doesn't prove failure.
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    WindowClass* c = w->cls;
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    if (index >= 0) {
        // No error is set here, since the read above has already failed the same bounds check and
        // set it.
        if (static_cast<size_t>(index) + sizeof(LONG_PTR) > c->classExtra.size()) return 0;
        std::memcpy(c->classExtra.data() + index, &value, sizeof(value));
        return old;
    }
    switch (index) {
        case GCLP_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
        case GCLP_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
        case GCLP_HICON: c->icon = reinterpret_cast<HICON>(value); break;
        case GCLP_HICONSM: c->smallIcon = reinterpret_cast<HICON>(value); break;
        case GCLP_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
        case GCL_STYLE: c->style = static_cast<UINT>(value); break;
        // Fields that can be read but not changed, such as the atom, the instance and the byte
        // counts, end up here.
        default: SetLastError(1413); return 0;
    }
    return old;
}

// Keeps only the low 32 bits, so on a 64-bit system handles and procedures need the Ptr form.
DWORD GetClassLong(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtr(hwnd, index)); }
DWORD SetClassLong(HWND hwnd, int index, LONG value) { return static_cast<DWORD>(SetClassLongPtr(hwnd, index, value)); }
