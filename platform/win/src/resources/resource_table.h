#pragma once
// A module's or file's resources as a flat list of (type, name, language,
// bytes), read from the standard .res layout (our ELF files' ".rsrc"
// section) or from a PE file's resource directory.
#include <optional>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "win/types.h"

namespace orv_win_res {

// A type or name: a 16-bit number, or a string kept upper-cased.
struct ResourceName {
    bool named = false;
    WORD number = 0;
    std::u16string text;

    bool operator==(const ResourceName&) const = default;
};

// MAKEINTRESOURCE(n), "#n" or a UTF-8 name; nullopt for NULL or a bad "#".
std::optional<ResourceName> nameFromArgument(LPCSTR argument);
ResourceName nameFromUtf16(std::u16string text);

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    WORD language = 0;
    Bytes data;
};

using ResourceList = std::vector<ResourceEntry>;

// Parses .res bytes; nullopt when the layout is broken anywhere. The
// entries point into `bytes`.
std::optional<ResourceList> parseResBytes(Bytes bytes);

// Finds a resource. language 0 picks by preference: neutral, US English,
// any English, then the first one; another language must match exactly or
// by its primary language. On failure sets the Windows error
// (ERROR_RESOURCE_TYPE/NAME/LANG_NOT_FOUND) and returns null.
const ResourceEntry* findEntry(const ResourceList& list, const ResourceName& type, const ResourceName& name,
                               WORD language);

}  // namespace orv_win_res
