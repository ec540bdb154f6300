#pragma once
// For modules whose command texts sit in their string table: a command's
// menu text at its string id, its description at the id + 1 and its tool
// tip at the id + 2, and one string naming the command group. The module's
// string callback hands the host's requests to this.
#include "hosa/records.h"

extern "C" {

// Answers HOSA_REQ_TEXT (kind 0: the text, kind 2: the description, any
// other kind: the tool tip) and HOSA_REQ_GROUPNAME (string `groupNameId`)
// from `resources`; TRUE when the string was found and copied, 0 for other
// requests, a missing buffer or a missing string.
LRESULT HOSAAnswerFromStringTable(const tagHOSASTRREQ* request, HINSTANCE resources, UINT groupNameId);

}  // extern "C"
