/*
 * Ties text components of a page to texts stored in the report database by name alone: a leading
 * at sign, in any of three byte forms, marks the component, and the rest of the name is the key.
 * The update goes through the page, reads each differently spelled name once, sets the text on the
 * matching components and updates those only at the end. The refresh functions wrap the update and
 * turn its exceptions into a message.
 */
#include "report_variables.h"

#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"

#include <algorithm>
#include <vector>

namespace {

// The full-width at sign: U+FF20 in UTF-8, and its bytes in code page 932
// as older pages hold them.
constexpr char kFullWidthAt[] = "\xef\xbc\xa0";
constexpr char kFullWidthAt932[] = "\x81\x97";
constexpr int kNoSuchVariable = 1068;
constexpr UINT kVariablesNotShown = 2523;

}  // namespace

bool repIsVariableText(const CODComponent* component) {
    if (!component || !component->IsKindOf(RUNTIME_CLASS(CODTextComponent))) return false;
    const CString& name = component->GetName();
    // The lengths are byte counts: the full-width sign takes three bytes in UTF-8 and two in code
    // page 932.
    return name.Left(1) == "@" || name.Left(3) == kFullWidthAt || name.Left(2) == kFullWidthAt932;
}

CString repGetVariableName(const CODComponent* component) {
    if (!component) return CString();
    const CString& name = component->GetName();
    if (name.Left(1) == "@") return name.Mid(1);
    if (name.Left(3) == kFullWidthAt) return name.Mid(3);
    if (name.Left(2) == kFullWidthAt932) return name.Mid(2);
    return name;
}

CString repGetVariableText(LPCSTR name) {
    if (!name) return CString();
    return CString(repGetCurrentModel(FALSE)->GetDatabase().ReadVariable(name).c_str());
}

void repSetVariableText(LPCSTR name, LPCSTR text) {
    if (!name || !text) return;
    repGetCurrentModel(FALSE)->GetDatabase().WriteVariable(name, text);
}

void repUpdateVariablesOf(CZylReportModel& model) {
    std::vector<CString> handled;
    CODComponentSet changed;
    for (int i = 0; i < model.GetComponentCount(); ++i) {
        const CODComponent* component = model.GetComponent(i);
        if (!repIsVariableText(component)) continue;
        const CString name = repGetVariableName(component);
        if (std::find(handled.begin(), handled.end(), name) != handled.end()) continue;
        handled.push_back(name);
        CString text;
        try {
            text = model.GetDatabase().ReadVariable(name).c_str();
        } catch (CZylException* e) {
            // Only the number for a variable never stored is swallowed, and the exception is
            // deleted here because it goes no further. The name is already in the handled list, so
            // it is not read again.
            if (repErrorNumber(e) != kNoSuchVariable) throw;
            e->Delete();
            continue;
        }
        // The whole page is searched again, so one read serves each component of that variable,
        // also where the names differ in case.
        for (int k = 0; k < model.GetComponentCount(); ++k) {
            CODComponent* other = model.GetComponent(k);
            if (!repIsVariableText(other) || repGetVariableName(other).CompareNoCase(name) != 0) continue;
            static_cast<CODTextComponent*>(other)->SetText(text);
            changed.Add(other);
        }
    }
    for (int i = 0; i < changed.GetSize(); ++i) model.UpdateComponent(changed.GetAt(i));
}

void repUpdateVariables() { repUpdateVariablesOf(*repGetCurrentModel(FALSE)); }

int repRefreshVariablesOf(CZylReportModel& model) {
    try {
        repUpdateVariablesOf(model);
    } catch (CException* e) {
        repReportException(e, MAKEINTRESOURCE(kVariablesNotShown));
    }
    return 0;
}

int repRefreshVariables() {
    // The current model is looked up inside the try, so an exception from that step is reported
    // too.
    try {
        repUpdateVariables();
    } catch (CException* e) {
        repReportException(e, MAKEINTRESOURCE(kVariablesNotShown));
    }
    return 0;
}
