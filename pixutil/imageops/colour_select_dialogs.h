#pragma once
// The three colour selection dialogs behind utlSelectColor.
#include <pixutil/colour_select.h>
#include <windows.h>

namespace pixutil {

// What a colour selection dialog is asked for and reports to.
struct ColourRequest {
    COLORREF colour;  // start colour; the chosen one after OK
    bool hasColour;   // the caller gave a start colour
    BMPX_COLORPREVIEW callback;
    LPARAM data;
    LPCSTR title;
    tagBMPX_BORDER* border;

    void report(COLORREF reported, int index, int reason) const {
        if (callback) callback(reported, index, reason, data);
    }
};

// Help topic of the palette and grey value dialogs.
constexpr DWORD kColourSelectHelpContext = 28605;
// "Bor&der...", shown only when the caller gives a border record.
constexpr int kBorderButton = 1256;

// Each runs its dialog: 1 OK (request.colour set), 2 Cancel, 0 when the
// dialog could not be made.
int runPaletteDialog(const RGBQUAD* palette, ColourRequest& request);
int runGreyValueDialog(ColourRequest& request);
int runSystemColourDialog(ColourRequest& request);

// What the colour selection dialogs share: the caption from the caller's
// title, "Bor&der..." shown with a border record only, the position of the
// last dialog of that kind.
void prepareColourDialog(HWND dialog, const ColourRequest& request, const RECT* place);
// What the palette and grey value dialogs answer alike: Cancel, help (their
// help button and the framework's help command), and the position kept as
// the dialog closes. FALSE for any other message.
BOOL answerColourDialog(HWND dialog, UINT message, WPARAM wParam, int helpButton, RECT* place);
// "Bor&der...": the border dialog on the request's border record, previewed
// with the colour and index the dialog shows.
void editColourBorder(HWND dialog, const ColourRequest& request, COLORREF colour, int index);

}  // namespace pixutil
