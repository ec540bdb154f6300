#pragma once
// What the parts of avimaker share: the module's instance, its texts and
// dialog ids in the application's language, the settings section and the
// selection walk of the image database module.
#include <afx/module_state.h>
#include "avimaker/avimaker.h"

#include <string>

namespace avimaker {

HINSTANCE moduleInstance();

// The language-relative id of a string or dialog: German 10000, French
// 12000, Japanese 13000, Chinese 14000, any other language 11000 added.
UINT languageId(UINT id);
// The id of dialog template `id` in the application's language, or of the
// English one where the library has none in that language.
UINT dialogId(UINT id);
// Text `id` in the application's language (English where it has none).
std::string text(UINT id);

// Makes avimaker's resources the framework's for the time of a dialog.
class ResourceScope : public CAfxResourceScope {
public:
    ResourceScope();
};

// The settings of section "avimaker".
int setting(const char* key, int defaultValue);
void writeSetting(const char* key, int value);
std::string settingText(const char* key);
void writeSettingText(const char* key, const char* value);

// The per-kind compressor key of an image (bytes per pixel OR type), or
// null for a kind without one.
const char* compressorKeyOf(DWORD bytesPerPixel, DWORD imageType);

// The record of one selected record of the image database, packed as the
// image database module lays it out.
#pragma pack(push, 1)
struct tagDBSELREC {
    DWORD index;
    LONG recordId;
    LONG position;
    UINT_PTR walk;
    LONG count;
    DWORD recordset;  // a recordset handle of the database access layer
};
#pragma pack(pop)
using FirstSelectedRecord = UINT_PTR (*)(tagDBSELREC*, UINT_PTR);
using NextSelectedRecord = DWORD (*)(UINT_PTR, tagDBSELREC*);
using SelectedRecordClose = DWORD (*)(UINT_PTR);

// The image database's selection walk, bound when the host raises hook
// event 14005 (each null until bound).
struct SelectionWalk {
    FirstSelectedRecord first = nullptr;
    NextSelectedRecord next = nullptr;
    SelectedRecordClose close = nullptr;
    bool bound() const { return first && next && close; }
};
SelectionWalk& selectionWalk();
// Binds the walk from the loaded module "Archive.dlx" (when it is loaded).
void bindSelectionWalk();

// The compressor table's description text of a code; 0 outside the table.
UINT compressorTextId(DWORD code);

// The text of a compressor code ("mrle").
std::string fourccText(DWORD code);

}  // namespace avimaker
