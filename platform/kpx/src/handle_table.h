#pragma once
// Records handed out as opaque handles: only a handle in the table is ever
// dereferenced, so a stale or made-up handle is refused instead of read.
#include <map>
#include <memory>
#include <new>

namespace kpx {

template <class Record, class Handle>
class HandleTable {
public:
    // The handle of a record now owned by the table; null when out of memory.
    Handle add(std::unique_ptr<Record> record)
    {
        if (!record)
            return nullptr;
        Handle handle = reinterpret_cast<Handle>(record.get());
        try {
            records_[handle] = std::move(record);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return handle;
    }
    Record* find(Handle handle) const
    {
        auto it = records_.find(handle);
        return it == records_.end() ? nullptr : it->second.get();
    }
    bool remove(Handle handle) { return records_.erase(handle) != 0; }
    template <class Visit>
    void forEach(Visit visit)
    {
        for (auto& [handle, record] : records_)
            visit(handle, *record);
    }

private:
    std::map<Handle, std::unique_ptr<Record>> records_;
};

}  // namespace kpx
