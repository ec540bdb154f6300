/*
 * Gives the library's exceptions their message text and throws them as pointers to heap objects,
 * in the MFC manner.
 */
#include "drawkit/exception.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CODException, CException)
IMPLEMENT_DYNAMIC(CODPropertyConversionException, CODException)

BOOL CODException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    if (helpContext) *helpContext = 0;
    if (!error || maxError == 0) return FALSE;
    // Text longer than the buffer is cut to maxError - 1 characters and still terminated.
    std::snprintf(error, maxError, "%s", m_reason.GetString());
    return TRUE;
}

CODPropertyConversionException::CODPropertyConversionException(DWORD propertyId)
    : CODException("The property value is not of the kind asked for."), m_propertyId(propertyId) {}

// The handler that ends the exception has to call Delete on it.
void ODThrowException(const char* reason) { throw new CODException(reason); }
