// The read-outs of the graph tools: the texts shown in the spectrum
// window's status bar while a tool moves, and the callbacks other modules
// register to add their own text for spectra of a given read-out key.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graph_tools.h"
#include "helpers.h"
#include "slots.h"

namespace spectra_cursor_info {

// A registered read-out: its name (at most 30 characters) and callback.
struct tagSPCCURSORINFO {
    // At most 30 characters are copied into a zeroed entry, so the name is always terminated.
    char name[32];
    SPCCURSORINFOPROC callback;
};

// Null outside the time between vurCursorInfoInit and vurCursorInfoExit; registering and
// unregistering then return 0.
std::vector<tagSPCCURSORINFO>* g_registry = nullptr;
// The callback matching the active spectrum, looked up in advance by vurBindCursorInfo so that
// vurValueReadout need not search the registry at each move of a tool.
SPCCURSORINFOPROC g_bound = nullptr;

// "%6.3lf" of an x value without the zeros after the decimal point (and
// without the point when nothing is left behind it).
std::string xText(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%6.3lf", x);
    // The zeros are cut only if a decimal point is present. 12.500 becomes 12.5 and 100.000
    // becomes 100, as the loop stops at the point. A number too long for the buffer loses its
    // point and must keep its remaining zeros, which are then digits of the integer part.
    if (std::strchr(text, '.')) {
        size_t n = std::strlen(text);
        while (n > 0 && text[n - 1] == '0') text[--n] = 0;
        if (n > 0 && text[n - 1] == '.') text[--n] = 0;
    }
    return text;
}

double channelX(const tagSPCSLOT& s, LONG channel) { return vurChannelToX(s.header, channel); }

// A null or zero-sized output is accepted and ignored, so the read-outs above it need no check of
// their own.
void put(char* out, size_t size, const std::string& text) {
    if (out && size) vurCopyText(out, size, text.c_str());
}

}  // namespace spectra_cursor_info

void vurCursorInfoInit() {
    namespace ci = spectra_cursor_info;
    // A second call keeps the entries already registered and only drops the binding.
    if (!ci::g_registry) ci::g_registry = new std::vector<ci::tagSPCCURSORINFO>;
    ci::g_bound = nullptr;
}

void vurCursorInfoExit() {
    namespace ci = spectra_cursor_info;
    delete ci::g_registry;
    ci::g_registry = nullptr;
    ci::g_bound = nullptr;
}

// Returns 1 when the entry was added, and 0 for a missing argument, a missing registry or a name
// already taken. Names are compared in their shortened form, so two that share their first 30
// characters count as the same.
DWORD vurRegisterCursorInfo(const char* name, SPCCURSORINFOPROC callback) {
    namespace ci = spectra_cursor_info;
    if (!ci::g_registry || !name || !callback) return 0;
    ci::tagSPCCURSORINFO entry{};
    std::strncpy(entry.name, name, 30);
    for (const ci::tagSPCCURSORINFO& e : *ci::g_registry)
        if (std::strcmp(e.name, entry.name) == 0) return 0;
    entry.callback = callback;
    ci::g_registry->push_back(entry);
    // The new entry may be the one the active spectrum asks for.
    vurBindCursorInfo();
    return 1;
}

DWORD vurUnregisterCursorInfo(const char* name) {
    namespace ci = spectra_cursor_info;
    if (!ci::g_registry || !name) return 0;
    for (auto it = ci::g_registry->begin(); it != ci::g_registry->end(); ++it) {
        if (std::strcmp(it->name, name) != 0) continue;
        ci::g_registry->erase(it);
        // Without this, the bound pointer could still lead to the callback just removed.
        vurBindCursorInfo();
        return 1;
    }
    return 0;
}

// Must be run again whenever the registry changes or another spectrum becomes active, since the
// binding depends on both. The first entry whose name equals the spectrum's read-out key wins.
SPCCURSORINFOPROC vurBindCursorInfo() {
    namespace ci = spectra_cursor_info;
    // Cleared first, so that each early return leaves nothing bound.
    ci::g_bound = nullptr;
    const tagSPCSLOT* s = vurTableExists() ? vurActiveSlot() : nullptr;
    if (!ci::g_registry || !s || !s->inUse || s->xDomain) return nullptr;
    for (const ci::tagSPCCURSORINFO& e : *ci::g_registry)
        if (std::strcmp(e.name, s->header.readoutKey) == 0) return ci::g_bound = e.callback;
    return nullptr;
}

void vurRebindCursorInfo() { vurBindCursorInfo(); }

void vurXReadout(const tagSPCSLOT& s, LONG channel, char* out, size_t size) {
    namespace ci = spectra_cursor_info;
    std::string text = "X: " + ci::xText(ci::channelX(s, channel));
    text += (s.xDomain ? " 1/" : " ") + std::string(s.header.xUnit);
    ci::put(out, size, text);
}

// When an array is passed, its value at the channel is shown in place of the slot's own. If the
// slot cannot supply a value, 0 is shown.
void vurValueReadout(const tagSPCSLOT& s, LONG channel, const double* values, char* out, size_t size) {
    namespace ci = spectra_cursor_info;
    const double x = ci::channelX(s, channel);
    double value = 0;
    if (values)
        value = values[channel];
    else if (!vurGetValue(s, static_cast<DWORD>(channel), &value))
        value = 0;
    std::string text = "X: " + ci::xText(x);
    text += s.xDomain ? " 1/" + std::string(s.header.xUnit) + " " : " " + std::string(s.header.xUnit) + ", ";
    char number[64];
    std::snprintf(number, sizeof number, "Y: %1.2le ", value);
    text += number + std::string(s.header.yUnit) + "   ";
    if (ci::g_bound && !s.xDomain) {
        // The callback gets a fixed buffer of 256 characters whose last byte is set to zero
        // afterwards, so the text ends within it. A zero return means there is nothing to add.
        char extra[256] = "";
        if (ci::g_bound(x, value, extra)) {
            extra[sizeof extra - 1] = 0;
            text += extra;
        }
    }
    ci::put(out, size, text);
}

// Takes a logical window position, not a channel, and converts it with the scaling of the given
// slot.
void vurYReadout(const tagSPCSLOT& s, LONG logicalY, char* out, size_t size) {
    char text[96];
    std::snprintf(text, sizeof text, "Y: %1.2le %s", vurLogYToDisplayValue(logicalY, s), s.header.yUnit);
    spectra_cursor_info::put(out, size, text);
}

void vurRangeEdgeReadout(const tagSPCSLOT& s, LONG channel, char* out, size_t size) {
    namespace ci = spectra_cursor_info;
    ci::put(out, size, "X: " + ci::xText(ci::channelX(s, channel)) + " " + s.header.xUnit);
}
