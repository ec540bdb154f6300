#pragma once
// The kit's exceptions, thrown by pointer; the catcher calls Delete().
#include <afx/exception.h>
#include <afx/string.h>

class CODException : public CException {
    DECLARE_DYNAMIC(CODException)
public:
    explicit CODException(const char* reason = "") : m_reason(reason) {}
    const CString& GetReason() const { return m_reason; }
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;

private:
    CString m_reason;
};

// A property value asked for in a kind it does not have (text as a number).
class CODPropertyConversionException : public CODException {
    DECLARE_DYNAMIC(CODPropertyConversionException)
public:
    explicit CODPropertyConversionException(DWORD propertyId);
    DWORD GetPropertyId() const { return m_propertyId; }

private:
    DWORD m_propertyId;
};

[[noreturn]] void ODThrowException(const char* reason);
