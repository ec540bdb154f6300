// Transactions of a workspace.
#include "calls.h"

using namespace zyldb;

namespace zyldb_transactions {

// Puts up the guard itself, ahead of the handle lookup, so the entry points below need only name
// their operation. An unknown handle returns DB_ERR_HANDLE and the work is not run.
template <class Work>
int onWorkspace(HDBWORKSPACE workspace, Work&& work) {
    CUtlCrtSaver guard(0, -1);
    CdbWorkspace* w = objects().workspaces.find(workspace);
    if (!w) return DB_ERR_HANDLE;
    return engineCall([&] { work(*w); });
}

}  // namespace zyldb_transactions

int dbBeginTrans(HDBWORKSPACE workspace) {
    return zyldb_transactions::onWorkspace(workspace, [](CdbWorkspace& w) { w.BeginTrans(); });
}

int dbCommitTrans(HDBWORKSPACE workspace) {
    return zyldb_transactions::onWorkspace(workspace, [](CdbWorkspace& w) { w.CommitTrans(); });
}

int dbRollback(HDBWORKSPACE workspace) {
    return zyldb_transactions::onWorkspace(workspace, [](CdbWorkspace& w) { w.Rollback(); });
}
