#pragma once
// The layer's objects behind 32-bit handles: one list per kind, in the order
// of creation. A handle is looked up only in the list of its kind, so a
// handle of another kind is simply not found. Handle values are never given
// out twice in a process.
#include <memory>
#include <utility>
#include <vector>

#include "dao/dao.h"
#include "zyldb.h"

namespace zyldb {

DWORD nextHandle();

template <class T>
class HandleList {
public:
    // The object found last is answered in line: callers ask for one handle
    // many times in a row.
    T* find(DWORD handle) const {
        if (handle != 0 && handle == lastHandle_) return lastObject_;
        return findListed(handle);
    }
    DWORD add(std::unique_ptr<T> object) {
        const DWORD handle = nextHandle();
        entries_.emplace_back(handle, std::move(object));
        return handle;
    }
    void remove(DWORD handle) {
        if (handle == lastHandle_) lastHandle_ = 0;
        std::erase_if(entries_, [&](const auto& e) { return e.first == handle; });
    }
    void clear() {
        lastHandle_ = 0;
        entries_.clear();
    }

private:
    T* findListed(DWORD handle) const;

    std::vector<std::pair<DWORD, std::unique_ptr<T>>> entries_;
    mutable DWORD lastHandle_ = 0;
    mutable T* lastObject_ = nullptr;
};

struct Objects {
    HandleList<CdbDBEngine> engines;
    HandleList<CdbWorkspace> workspaces;
    HandleList<CdbDatabase> databases;
    HandleList<CdbRecordset> recordsets;
};

// The process's objects (never destroyed, so that the library's exit can
// still empty them late in the process's end). They are made when the
// library is loaded, so that a call reaches them without a check.
extern Objects& processObjects;
inline Objects& objects() { return processObjects; }

}  // namespace zyldb
