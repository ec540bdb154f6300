// The texts of the error codes that the kernel functions set.
#include "win/error_texts.h"

#include <cstring>
#include <map>
#include <string>

#include "kernel/last_error.h"

namespace error_texts {
namespace {

// Built on the first call and never changed afterwards, so readers need no lock. The texts are
// literals without a line end, which FormatMessage adds. A code that has no entry here makes
// FormatMessage fail, so a newly used error code needs its line in the table.
const std::map<DWORD, const char*>& texts() {
    static const std::map<DWORD, const char*> table = {
        {ERROR_SUCCESS, "The operation completed successfully."},
        {ERROR_INVALID_FUNCTION, "The function is not supported."},
        {ERROR_FILE_NOT_FOUND, "The file cannot be found."},
        {ERROR_PATH_NOT_FOUND, "The path cannot be found."},
        {ERROR_ACCESS_DENIED, "Access is denied."},
        {ERROR_INVALID_HANDLE, "The handle is not valid."},
        {ERROR_NOT_ENOUGH_MEMORY, "There is not enough memory for this operation."},
        {ERROR_INVALID_DATA, "The data are not valid."},
        {ERROR_OUTOFMEMORY, "There is not enough memory to complete this operation."},
        {ERROR_NO_MORE_FILES, "There are no more files."},
        {ERROR_SHARING_VIOLATION, "Another program is using the file."},
        {ERROR_HANDLE_EOF, "The end of the file was reached."},
        {ERROR_NOT_SUPPORTED, "The request is not supported."},
        {ERROR_FILE_EXISTS, "The file exists."},
        {ERROR_INVALID_PARAMETER, "A parameter is not valid."},
        {ERROR_BUFFER_OVERFLOW, "The file name is too long."},
        {ERROR_INSUFFICIENT_BUFFER, "The data area passed is too small."},
        {ERROR_MOD_NOT_FOUND, "The module cannot be found."},
        {ERROR_PROC_NOT_FOUND, "The procedure cannot be found."},
        {ERROR_NEGATIVE_SEEK, "The file pointer cannot be moved before the start of the file."},
        {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
        {ERROR_BAD_EXE_FORMAT, "The file is not a program of this system."},
        {ERROR_ALREADY_EXISTS, "The file or directory exists already."},
        {ERROR_MORE_DATA, "More data are available."},
        {ERROR_NO_MORE_ITEMS, "There are no more items."},
        {ERROR_NO_UNICODE_TRANSLATION, "The characters have no translation in the code page."},
        {ERROR_DLL_INIT_FAILED, "The initialisation of a library failed."},
        {ERROR_RESOURCE_DATA_NOT_FOUND, "The module holds no resources."},
        {ERROR_RESOURCE_TYPE_NOT_FOUND, "The module holds no resource of this type."},
        {ERROR_RESOURCE_NAME_NOT_FOUND, "The module holds no resource of this name."},
        {ERROR_RESOURCE_LANG_NOT_FOUND, "The module holds no resource of this language."},
        {ERROR_DISK_FULL, "There is not enough space on the disk."},
    };
    return table;
}

}  // namespace
}  // namespace error_texts

// Formats system messages only, by looking up the code. The source, the language and the arguments
// are ignored, and the texts are copied as they are, without inserts. The result is the length
// without the terminator.
DWORD FormatMessage(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, va_list*) {
    const auto& table = error_texts::texts();
    const auto found = table.find(messageId);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer,
    // so copying text there would overwrite the caller's pointer. That mode is refused with the
    // same error as an unknown code.
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) || found == table.end())
        return orv_win_detail::failWith(ERROR_MR_MID_NOT_FOUND);
    const std::string text = std::string(found->second) + "\r\n";
    // Equal sizes fail too, since the terminator needs one more byte: "Access is denied." has 17
    // characters, 19 with the line end, so the buffer must hold at least 20 and the call returns
    // 19.
    if (!buffer || size <= text.size()) return orv_win_detail::failWith(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments) {
    return FormatMessage(flags, source, messageId, languageId, buffer, size, arguments);
}
