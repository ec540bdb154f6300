#pragma once
// File > Open: every kind of file the workbench opens in one dialog.
#include <string>

class CWinApp;

namespace host {

// Asks for files to open, offering "All supported files" first, then
// each kind (every image format, DICOM, spectra, the document templates'
// types, workspaces, image databases) and all files; the type chosen last
// is offered again (user profile, "Host", "OpenFileType"). The base
// library's preview shows the selected image or document beside the list.
// Opens each chosen file with openChosenFile.
void runFileOpenDialog(CWinApp& app);

// Opens a file as File > Open does: a workspace is loaded in place of the
// active one and becomes active, an image database opens in its window,
// any other file as a document. False when it did not open (the user was
// told why).
bool openChosenFile(CWinApp& app, const std::string& path);

// Closes the active workspace and loads the one of `path`, which becomes
// active: 1, or the result of the step that failed (closing or loading).
unsigned long loadWorkspaceFile(const std::string& path);

}  // namespace host
