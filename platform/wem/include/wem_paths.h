#pragma once
// WEM: splitting paths.
#include <windows.h>

extern "C" {

// Splits a path (folders apart by '/' or '\') into its folder (with the
// last separator), its base name and its extension (with the dot; a name
// that starts with its only dot has none). Each output is a MAX_PATH
// buffer or null. FALSE for a null path or a part longer than MAX_PATH.
BOOL WEM_SplitPath(LPCSTR path, LPSTR folder, LPSTR name, LPSTR extension);

// Kinds of path WEM_AnalizePath tells apart; callers take a kind above
// WEM_PATH_FULL as unusable.
#define WEM_PATH_EMPTY 0     // null or ""
#define WEM_PATH_NAME 1      // a name alone, without folder
#define WEM_PATH_FULL 2      // an absolute path ('/' or '\' first)
#define WEM_PATH_RELATIVE 3  // a path with folders, relative to somewhere
#define WEM_PATH_INVALID 4   // MAX_PATH characters or more, or control characters

// The kind of `path`.
int WEM_AnalizePath(LPCSTR path);

// Clips the file name off `path` in place: `path` keeps its folder (without
// the last separator, "/" for a file in the root, "" when there is no
// folder) and the name goes into `name` (a MAX_PATH buffer, or null).
// FALSE, nothing changed, for a null path or a path of MAX_PATH characters
// or more.
BOOL WEM_ClipFileName(LPSTR path, LPSTR name);

// Shortens a path in place for showing it in a narrow field: a path of more
// than `parts` names (folders and file name; at least 2 counted) keeps its
// leading separators, its first name and its last `parts` - 1 names, with
// "..." in place of the names between ("/home/lab/data/2024/run/a.tif"
// with 4: "/home/.../2024/run/a.tif"), unless that is no shorter. The
// separators kept are the path's own. The path, or null for a null path.
LPSTR WEM_PathCompression(LPSTR path, int parts);

}  // extern "C"
