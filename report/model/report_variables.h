#pragma once
// Report variables: text components named "@<variable>" show the text
// stored under the variable's name in the report database.
#include <drawkit/drawkit.h>

class CZylReportModel;

// A text component whose name begins with "@" or the full-width at sign.
bool repIsVariableText(const CODComponent* component);
// The name without its at sign; the whole name without one; empty for none.
CString repGetVariableName(const CODComponent* component);

// The text stored for the variable; empty for none. Error 1068 when
// nothing is stored under the name.
CString repGetVariableText(LPCSTR name);
// Stores the text for the variable; nothing without name or text.
void repSetVariableText(LPCSTR name, LPCSTR text);
// Gives every variable text on the current page (top-level components)
// the text stored for its variable; variables never stored leave their
// texts alone. May throw.
void repUpdateVariables();
// The same, with failures reported to the user; 0.
int repRefreshVariables();
// Both for a given page model.
void repUpdateVariablesOf(CZylReportModel& model);
int repRefreshVariablesOf(CZylReportModel& model);
