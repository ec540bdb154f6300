#pragma once
// The plain value forms of field values, by field type: Boolean and Long
// int, Double double, Date struct tm*, Text and Memo char*, LongBinary
// DB_BINARY*.
#include <cstdarg>

#include "dao/dao.h"
#include "dao/value.h"
#include "dao/variant.h"
#include "zyldb.h"

namespace zyldb {

// Reads the next value of a field of the type from the argument list.
// Types without a form read nothing and give an empty value.
dao::Value readArgument(int type, va_list* args);
// Reads the maximum length that follows a Text or Memo destination.
inline bool takesLength(int type) { return type == dao::dbText || type == dao::dbMemo; }
// Writes a value that is not null into the caller's destination.
void writeValue(const dao::ValueView& value, int type, void* destination, int maxLength);

dao::Value valueFromDate(const std::tm& time);
void dateToTm(double oleDate, std::tm& time);

dao::Value valueFromVariant(const VARIANT& v);
// Fills a cleared variant.
void valueToVariant(const dao::ValueView& value, VARIANT& v);

}  // namespace zyldb
