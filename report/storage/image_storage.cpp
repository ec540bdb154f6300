/*
 * Reads nullable columns of the current row, turning a failed read into a database error at the
 * caller's location, and compares and cuts stored texts.
 */
#include "image_storage.h"

#include "report_errors.h"

#include <strings.h>
#include <cstring>

std::string repReadTextField(HDBRECORDSET recordset, LPCSTR field, int size, LONG location) {
    if (dbIsNullValue(recordset, field)) return std::string();
    std::string text(size_t(size), '\0');
    if (dbGetField(recordset, field, text.data(), size) != 0) repThrowDatabaseError(location);
    // The buffer was sized for the longest value; cutting at the first zero leaves only the text.
    text.resize(std::strlen(text.c_str()));
    return text;
}

LONG repReadLongField(HDBRECORDSET recordset, LPCSTR field, LONG nullValue, LONG location) {
    if (dbIsNullValue(recordset, field)) return nullValue;
    int value = 0;
    if (dbGetField(recordset, field, &value) != 0) repThrowDatabaseError(location);
    return value;
}

bool repSameStoredText(const std::string& first, const std::string& second) {
    // Equal sizes are required first, or a text would match its own beginning.
    return first.size() == second.size() && strncasecmp(first.c_str(), second.c_str(), first.size()) == 0;
}

std::string repLastPathPart(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
