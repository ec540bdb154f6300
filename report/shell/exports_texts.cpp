#include "exports_texts.h"

#include "exports_components.h"
#include "text_component.h"

extern "C" {

BOOL WINAPI repSetText(LPCSTR componentName, LPCSTR text) {
    if (!text) return FALSE;
    return repChangeNamedComponent(componentName, false, [text](CODComponent& component) {
        auto* target = dynamic_cast<CZylReportTextComponent*>(&component);
        if (target) target->SetText(text);
        return target != nullptr;
    });
}

}  // extern "C"
