#pragma once
// The thumbnail panel that the form view and the record dialogs show at
// their left: a raised frame as large as a gallery cell without its label,
// with the record's thumbnail (or the placeholder) in the gallery's
// thumbnail place, and the mark of attached documents.
#include <windows.h>

#include <cstdint>

class CArcDoc;

enum class ArcPanelMode { Form = 1, Insert = 2, Edit = 3 };

// What the panel shows of a record that the archive's cache does not hold
// (the insert dialog's new record).
struct ArcPanelRecord {
    uint32_t recordFlags = 0;
    bool spectrum = false;  // a spectrum record being inserted
};

// Panel geometry for the gallery's thumbnail class, in client co-ordinates
// of the unscrolled window.
RECT arcRecordPanelFrame(int thumbnailClass);
RECT arcRecordPanelPicture(int thumbnailClass);
// Where the documents mark lies.
RECT arcRecordPanelDocumentsMark();

// Paints the panel into client (the area to fill with the button face).
// record describes the record in the insert mode; otherwise the archive's
// current cached row is shown and record may be null.
void arcPaintRecordPanel(HDC dc, const RECT& client, CArcDoc* archive, HGLOBAL picture, ArcPanelMode mode,
                         const ArcPanelRecord* record);
