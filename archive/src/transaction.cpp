#include "transaction.h"

namespace arc_transaction {
// The engine's answer to a second transaction in the same workspace.
constexpr int kAlreadyInTransaction = 3001;
}  // namespace arc_transaction

CArcTransaction::~CArcTransaction() { Rollback(); }

int CArcTransaction::Begin() {
    const int result = dbBeginTrans(workspace_);
    own_ = result == 0;
    return result == arc_transaction::kAlreadyInTransaction ? 0 : result;
}

int CArcTransaction::Commit() {
    if (!own_) return 0;
    own_ = false;
    return dbCommitTrans(workspace_);
}

int CArcTransaction::Rollback() {
    if (!own_) return 0;
    own_ = false;
    return dbRollback(workspace_);
}
