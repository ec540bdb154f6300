#pragma once
// The undoable change of one property record on several components: each
// component's record (or a blank one where it has none) is copied, the
// change is made on the copy and the copy replaces the record. Undoing
// puts back each record as it was, or takes away the one that was added.
#include "drawkit/command.h"
#include "drawkit/properties.h"

#include <functional>
#include <memory>
#include <vector>

class CODPropertyCommand : public CODCommand {
    DECLARE_DYNAMIC(CODPropertyCommand)
public:
    using Change = std::function<void(CODProperty& record)>;
    // `blank` gives the id and the record a component without one starts from.
    CODPropertyCommand(CODModel* model, std::unique_ptr<CODProperty> blank, Change change);
    DWORD GetPropertyId() const { return m_blank->GetId(); }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    std::unique_ptr<CODProperty> m_blank;
    Change m_change;
    std::vector<std::unique_ptr<CODProperty>> m_old;  // per component; null: it had none
};
