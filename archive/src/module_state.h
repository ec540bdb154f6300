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

// True for a password the connect text can carry safely: at most 14
// characters, no ';' and no control characters.
bool isAcceptablePassword(const char* password);

}  // namespace arc
