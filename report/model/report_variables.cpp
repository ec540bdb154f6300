#include "report_variables.h"

namespace {

constexpr char kFullWidthAt[] = "\x81\x97";

}  // namespace

bool repIsVariableText(const CODComponent* component) {
    if (!component || !component->IsKindOf(RUNTIME_CLASS(CODTextComponent))) return false;
    const CString& name = component->GetName();
    return name.Left(1) == "@" || name.Left(2) == kFullWidthAt;
}

CString repGetVariableName(const CODComponent* component) {
    if (!component) return CString();
    const CString& name = component->GetName();
    if (name.Left(1) == "@") return name.Mid(1);
    if (name.Left(2) == kFullWidthAt) return name.Mid(2);
    return name;
}
