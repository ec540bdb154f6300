#pragma once
// The platform's COM error: a failed call's result code, the object that
// failed and the interface it was called through.
#include "com/com.h"

class ComError {
public:
    ComError(HRESULT result, IUnknown* object, const IID& iid);
    ComError(const ComError& other);
    ComError& operator=(const ComError&) = delete;
    ~ComError();

    HRESULT Error() const { return result_; }
    IUnknown* Object() const { return object_; }
    const IID& Interface() const { return iid_; }

private:
    HRESULT result_;
    IUnknown* object_;  // held (counted) while the error lives
    IID iid_;
};

// Throws ComError for result (held object and interface as given).
[[noreturn]] void comIssueError(HRESULT result, IUnknown* object, const IID& iid);

// Throws ComError for a failed result; passes a successful one through.
inline HRESULT comCheck(HRESULT result, IUnknown* object, const IID& iid) {
    if (FAILED(result)) comIssueError(result, object, iid);
    return result;
}
