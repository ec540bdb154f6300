// What the field table says about records made without the record dialog.
#include "document.h"

#include <algorithm>

namespace arc_document_required_fields {

constexpr int32_t kUserFieldGroup = 2;

}  // namespace arc_document_required_fields

bool CArcDoc::HasUserField() const {
    return std::any_of(fields_.begin(), fields_.end(), [](const ARC_FIELD& field) {
        return field.group == arc_document_required_fields::kUserFieldGroup;
    });
}

bool CArcDoc::HasEmptyRequiredField() const {
    return std::any_of(fields_.begin(), fields_.end(), [](const ARC_FIELD& field) {
        return field.group == arc_document_required_fields::kUserFieldGroup && (field.attributes & kFieldMandatory) &&
               !field.defaultValue[0];
    });
}
