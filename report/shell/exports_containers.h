#pragma once
// Exports that pack a report file and its companion folder into one
// container file (".zrc" for a document, ".ztc" for a page template) and
// unpack a container again.
#include <windows.h>

#include <string>

// Whether the report file's name and its companion folder's storage name
// (<name>_<ext>_files) fit into a container, whose entry names hold up to
// 31 characters.
bool repNameFitsContainer(const std::string& reportFile);

extern "C" {

// Packs the report file with its companion folder and the summary
// properties into the container. When the report is the open one, the
// open report is packed: with `copy` 0 it is first saved as a copy in the
// module's temporary folder and the document then works on that copy for
// the container (packed back when it closes); with `copy` nonzero it is
// packed as it is on disk. Any other report file is packed as it is on
// disk. An existing container is replaced only by a complete new one.
// Nonzero when the container was written.
BOOL repSaveAsContainer(LPCSTR reportFile, LPCSTR containerFile, int copy);
// Saves the report first when it is the open one, then packs it as it is
// on disk; the result of repSaveAsContainer.
BOOL repCopyToContainer(LPCSTR reportFile, LPCSTR containerFile);
// Unpacks the container into the folder (empty or null: the module's
// temporary folder, emptied first) and puts the path of the report file
// found in it into the buffer when it fits (the buffer stays as it was
// otherwise). Nonzero when a file or folder was extracted; a container that
// cannot be opened, is empty or whose entry cannot be extracted raises
// error 1078.
BOOL repUnpackContainer(LPCSTR containerFile, LPCSTR targetFolder, LPSTR buffer, int size);
}
