#pragma once
// One transaction over the databases of an archive's workspace: every
// change made while it lives reaches the files at Commit, or none of them.
// Begun inside a transaction of a caller, it joins that one: the caller
// commits or rolls back.
#include "zyldb.h"

class CArcTransaction {
public:
    explicit CArcTransaction(HDBWORKSPACE workspace) : workspace_(workspace) {}
    ~CArcTransaction();
    CArcTransaction(const CArcTransaction&) = delete;
    CArcTransaction& operator=(const CArcTransaction&) = delete;

    // 0, or the engine's error number.
    int Begin();
    int Commit();
    // Undoes the changes (nothing when joined or not begun).
    int Rollback();

private:
    HDBWORKSPACE workspace_;
    bool own_ = false;
};
