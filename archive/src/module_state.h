#pragma once
// Values of the module as a whole: its database engine, the active
// archive, and the one-shot values the next open consumes.
#include <string>

#include "zyldb.h"

class CArcDoc;

namespace arc {

// The module's database engine, opened on first use.
HDBENGINE engine();
void closeEngine();
// The user name of the module's workspaces: the profile value
// "WorkspaceUser" of section "Database", "admin" by default.
std::string workspaceUser();
// Creates a workspace on the module's engine; 0 on success.
int createWorkspace(HDBWORKSPACE* workspace);
// The module's workspace for short checks of archive files, logged in once
// and kept until the engine closes (the caller does not close it).
int checkWorkspace(HDBWORKSPACE* workspace);

// The active archive: the archive whose window was activated last.
CArcDoc* activeDocument();
void setActiveDocument(CArcDoc* document);
// Forgets document where it is remembered as active.
void forgetDocument(CArcDoc* document);

// The kind of query last run on an archive, which command 3479 repeats:
// 0 none yet, 1 query form, 2 search, 3 filter expression.
constexpr int kQueryForm = 1, kQuerySearch = 2, kQueryFilter = 3;
int lastQueryKind();
void setLastQueryKind(int kind);

// True for a password the connect text can carry safely: at most 14
// characters, no ';' and no control characters.
bool isAcceptablePassword(const char* password);
// Overwrites a text that held a password, then empties it.
void wipeText(std::string& text);

}  // namespace arc
