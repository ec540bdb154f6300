#pragma once
// What the spectrum module keeps for its whole life: its instance, the
// slot table, the options and module-wide properties, and the slot that
// the document works on. Module start and end create and destroy it.
#include <windows.h>

#include <afx/module_state.h>

#include <string>
#include <vector>

#include "slot_types.h"

class CDocument;
class CMultiDocTemplate;
class CFrameWnd;
class CView;

namespace spectra {

// The default slot count and the highest the image manager can list
// (its item numbers are 8 bits wide, 255 meaning none).
constexpr WORD kDefaultSlots = 20;
constexpr WORD kMostSlots = 254;

struct ModuleState {
    HINSTANCE instance = nullptr;  // the module's own instance, also its resources
    WORD slotCount = kDefaultSlots;  // N
    std::vector<tagSPCSLOT>* table = nullptr;  // N + 1 records while the module runs
    DWORD options = 0;               // bit 0 ask before deleting, 1 before copying, 2 white background
    DWORD pickAbort = 0;             // property 29
    DWORD drawTools = 0;             // property 30
    DWORD liveTracking = 0;          // property 32
    DWORD onlineKeepsY = 0;          // property 33
    WORD documentSlot = 0xFFFF;      // the slot the document works on; 0xFFFF the active one
    // The slot the next save of the spectrum window writes, whatever slot
    // the save names (set by the image manager's save); 0xFFFF none.
    WORD saveOverride = 0xFFFF;
    // The image database's dbInsertSpectrumRecord, bound once the archive
    // module is loaded (it files a graph item as a record).
    int (*insertSpectrumRecord)(int) = nullptr;
    DWORD metafileExport = 0;        // set while the placeable metafile export renders
    // The file the document reads or writes while it does (the framework
    // writes into a file beside it and moves that over it when complete).
    std::string documentFile;
    HICON emptyIcon = nullptr;       // icon 2000
    HICON resultIcon = nullptr;      // icon 2001
    HCURSOR toolCursors[2] = {};     // cursors 3000 and 3001 of the view
    // Wait, arrow, size west-east, north-south, north-east/south-west,
    // north-west/south-east and size all.
    HCURSOR standardCursors[7] = {};
    // Black (the frame), blue, green and red solid pens of width 1 and a
    // dotted black one of width 0.
    HPEN pens[5] = {};
    std::string helpFile;            // "spectra.hlp" in the module's folder
    HINSTANCE dialogInstance = nullptr;  // the application's, for the file dialogs
    BOOL runningOnNT = TRUE;         // the window system draws long polylines whole
    // The window side (while the spectrum window exists).
    CFrameWnd* frame = nullptr;
    CView* view = nullptr;
    CDocument* document = nullptr;   // the one document the six templates share
    std::vector<CMultiDocTemplate*> templates;
};

ModuleState& module();

// The module's resources (its strings, dialogs and icons).
HINSTANCE resources();

// The framework's resources switched to the module's while it lives.
class ResourceScope : public CAfxResourceScope {
public:
    ResourceScope();
};

}  // namespace spectra

extern "C" {

// The module's own instance and the instance of its resources.
HINSTANCE vurGetModuleInstance(void);
HINSTANCE vurGetResourceInstance(void);

}  // extern "C"
