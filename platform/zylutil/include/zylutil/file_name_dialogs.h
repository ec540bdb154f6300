#pragma once
// The open and save file dialogs asked for through a file dialog record
// (OPENFILENAME: filter list, filter index, name buffer, initial folder,
// title, default extension, flags, and the template and hook of an
// extension), run by the framework's file dialog.
#include <afx/commdlg.h>

extern "C" {

// Run the dialog; TRUE when the user confirmed a name: the record's name
// buffer holds the chosen path and its filter index the chosen filter. An
// open dialog with OFN_ALLOWMULTISELECT gives one path alone or the folder
// followed by the chosen names, each closed by '\0', with a second '\0' at
// the end.
// FALSE for Cancel, a null record or a null name buffer (nothing changed),
// or a path longer than the buffer (the buffer cleared).
BOOL GetOpenFileNameNew(OPENFILENAME* request);
BOOL GetSaveFileNameNew(OPENFILENAME* request);

}  // extern "C"
