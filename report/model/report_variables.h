#pragma once
// Report variables: text components named "@<variable>" show the text
// stored under the variable's name in the report database.
#include <drawkit/drawkit.h>

// A text component whose name begins with "@" or the full-width at sign.
bool repIsVariableText(const CODComponent* component);
// The name without its at sign; the whole name without one; empty for none.
CString repGetVariableName(const CODComponent* component);
