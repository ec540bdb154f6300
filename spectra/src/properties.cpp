// Properties of slots (vurGetProp, vurSetProp) and the module-wide
// properties 29 to 33.
#include <cstring>

#include "document.h"
#include "helpers.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "hosa/commands.h"
#include "zylgal/requests.h"

namespace spectra_properties {

// A text field read and written through a property.
char* textField(tagSPCSLOT& s, WORD id, size_t& size) {
    tagSPCHEADER& h = s.header;
    switch (id) {
    case SPCPROP_TITLE: size = SPC_TITLE; return h.title;
    case SPCPROP_DATE: size = SPC_DATE; return h.date;
    case SPCPROP_TIME: size = SPC_DATE; return h.time;
    case SPCPROP_TEXT: size = SPC_TEXT; return h.text;
    case SPCPROP_XUNIT: size = SPC_UNIT; return h.xUnit;
    case SPCPROP_YUNIT: size = SPC_UNIT; return h.yUnit;
    case SPCPROP_READOUTKEY: size = SPC_KEY; return h.readoutKey;
    case SPCPROP_COMMENT: size = SPC_COMMENT; return s.comment;
    case SPCPROP_PATH: size = SPC_PATH; return s.path;
    case SPCPROP_FURTHER1: size = SPC_FURTHER; return h.further1;
    case SPCPROP_FURTHER2: size = SPC_FURTHER; return h.further2;
    default: return nullptr;
    }
}

template <class T>
void put(void* value, T v) {
    std::memcpy(value, &v, sizeof v);
}

template <class T>
T take(const void* value) {
    T v{};
    std::memcpy(&v, value, sizeof v);
    return v;
}

bool moduleWide(WORD id) { return id == 29 || id == 30 || id == 32 || id == 33; }

DWORD* moduleValue(WORD id) {
    spectra::ModuleState& m = spectra::module();
    switch (id) {
    case SPCPROP_PICKABORT: return &m.pickAbort;
    case SPCPROP_DRAWTOOLS: return &m.drawTools;
    case SPCPROP_LIVETRACKING: return &m.liveTracking;
    default: return &m.onlineKeepsY;
    }
}

}  // namespace spectra_properties

BOOL vurGetProp(WORD number, WORD id, void* value) {
    namespace sp = spectra_properties;
    if (!value || id > 33 || !vurTableExists()) return FALSE;
    const WORD index = vurIndexOfNumber(number, vurSlotCount() + 1);
    tagSPCSLOT* s = vurSlot(index);
    if (!s) return FALSE;
    const WORD item = static_cast<WORD>(index + 1);
    if (sp::moduleWide(id)) return sp::put(value, *sp::moduleValue(id)), TRUE;
    switch (id) {
    case SPCPROP_INUSE: sp::put<DWORD>(value, s->inUse); return TRUE;
    case SPCPROP_PROTECTION: {
        const LONG_PTR p = tbGetList(TBTYPE_GRAPH, static_cast<BYTE>(item), TBPROP_PROTECTION, 0);
        sp::put<DWORD>(value, p > 0 ? static_cast<DWORD>(p) : 0);
        return TRUE;
    }
    case SPCPROP_SELECTED: {
        const LONG_PTR p = tbGetList(TBTYPE_GRAPH, static_cast<BYTE>(item), TBPROP_SELECTION, 0);
        sp::put<DWORD>(value, p > 0 ? static_cast<DWORD>(p) : 0);
        return TRUE;
    }
    default: break;
    }
    if (!s->inUse) return FALSE;
    size_t size = 0;
    if (char* text = sp::textField(*s, id, size)) {
        std::memcpy(value, text, strnlen(text, size - 1) + 1);  // the field is always terminated
        return TRUE;
    }
    const tagSPCHEADER& h = s->header;
    switch (id) {
    case SPCPROP_MODIFIED: sp::put<DWORD>(value, s->modified); break;
    case SPCPROP_SAVED: sp::put<DWORD>(value, s->saved); break;
    case SPCPROP_GENERATION: sp::put<WORD>(value, s->generation); break;
    case SPCPROP_LOCKED: sp::put<DWORD>(value, s->locked); break;
    case SPCPROP_XDOMAIN: sp::put<DWORD>(value, s->xDomain); break;
    case SPCPROP_XSTART: sp::put(value, h.xStart); break;
    case SPCPROP_XEND: sp::put(value, h.xEnd); break;
    case SPCPROP_XSTEP: sp::put(value, h.xStep); break;
    case SPCPROP_CHANNELS: sp::put<DWORD>(value, h.channels); break;
    case SPCPROP_XSPAN: sp::put(value, h.xSpan); break;
    case SPCPROP_TIMESTAMP: std::memcpy(value, s->stamp, sizeof s->stamp); break;
    case SPCPROP_FIRSTSHOWN: sp::put<LONG>(value, s->first); break;
    case SPCPROP_LASTSHOWN: sp::put<LONG>(value, s->last); break;
    case SPCPROP_LOGMODE: sp::put<WORD>(value, s->logMode); break;
    case SPCPROP_USEDISPLAYED: sp::put<DWORD>(value, s->useDisplayed); break;
    case SPCPROP_YFOLLOWSVIEW: sp::put<DWORD>(value, s->yFollowsView); break;
    default: return FALSE;
    }
    return TRUE;
}

BOOL vurSetProp(WORD number, WORD id, const void* value) {
    namespace sp = spectra_properties;
    if (id > 33 || !vurTableExists()) return FALSE;
    const WORD index = vurIndexOfNumber(number, vurSlotCount() + 1);
    tagSPCSLOT* s = vurSlot(index);
    if (!s) return FALSE;
    const WORD item = static_cast<WORD>(index + 1);
    const bool active = index == vurActiveIndex();
    if (sp::moduleWide(id)) {
        if (!value) return FALSE;
        *sp::moduleValue(id) = sp::take<DWORD>(value);
        return TRUE;
    }
    if (id == SPCPROP_PROTECTION || id == SPCPROP_SELECTED) {
        if (!value) return FALSE;
        const DWORD v = sp::take<DWORD>(value);
        tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(item), id == SPCPROP_PROTECTION ? TBPROP_PROTECTION : TBPROP_SELECTION,
                  v, id == SPCPROP_PROTECTION ? 0 : 1);
        return TRUE;
    }
    if (!s->inUse) return FALSE;
    if (id == SPCPROP_LOCKED) {
        s->locked = 1;  // any value locks
        return TRUE;
    }
    if (!value) return FALSE;
    size_t size = 0;
    if (char* text = sp::textField(*s, id, size)) {
        vurCopyText(text, size, static_cast<const char*>(value));
        if (id == SPCPROP_TITLE) {
            tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(item), TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(s->header.title), 0);
            if (active) {
                vurSetDocumentTitle(vurFormatFrameTitle(s->header.title, item), nullptr);
                vurSetDocumentPath(s->header.title, TRUE);
            }
        } else if (id == SPCPROP_PATH && active) {
            vurSetDocumentTitle(vurFormatFrameTitle(s->header.title, item), nullptr);
            vurSetDocumentPath(s->path, TRUE);
        } else if (id == SPCPROP_READOUTKEY) {
            vurRebindCursorInfo();
        }
        return TRUE;
    }
    switch (id) {
    case SPCPROP_MODIFIED:
        s->modified = sp::take<DWORD>(value);
        tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(item), TBPROP_FLAG, s->modified, 1);
        return TRUE;
    case SPCPROP_GENERATION:
        s->generation = sp::take<WORD>(value);
        tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(item), TBPROP_GENERATION, s->generation, 0);
        return TRUE;
    case SPCPROP_XSTEP: s->header.xStep = sp::take<double>(value); return TRUE;
    case SPCPROP_TIMESTAMP: std::memcpy(s->stamp, value, sizeof s->stamp); return TRUE;
    case SPCPROP_YFOLLOWSVIEW:
        s->yFollowsView = sp::take<DWORD>(value);
        vurEnableViewCommands(true);
        HOSACheckCommand(7578, s->yFollowsView != 0);
        if (s->yFollowsView) {
            vurAutoScaleY(nullptr);
            vurRefreshItem(static_cast<WORD>(vurActiveIndex() + 1));
        }
        return TRUE;
    default: return FALSE;  // 8, 10, 13, 16, 17, 19, 20, 24, 25, 27, 28
    }
}
