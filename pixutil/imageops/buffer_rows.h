#pragma once
// The row pointer table of an image buffer for the life of a scope.
#include <kpx/buffers.h>

namespace buffer_rows {

class Rows {
public:
    explicit Rows(WORD buffer) : rows_(bmpAllocRowPointers(buffer)) {}
    ~Rows() {
        if (rows_ != nullptr) bmpFreeRowPointers(rows_);
    }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    explicit operator bool() const { return rows_ != nullptr; }
    LPBYTE operator[](int y) const { return rows_[y]; }
    void** table() const { return reinterpret_cast<void**>(rows_); }

private:
    LPBYTE* rows_;
};

}  // namespace buffer_rows
