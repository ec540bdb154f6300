#pragma once
// Finding an item by typing its first letters: letters typed within a
// second of each other search on together; the same letter typed again
// goes on to the next item that begins with it.
#include <windows.h>

#include <string>

namespace orv_user {

class TypeAhead {
public:
    struct Search {
        std::string prefix;  // what the item's text must begin with
        bool fromNext;       // search after the current item (else from it)
    };
    Search add(char letter);

private:
    std::string typed_;
    DWORD typedAt_ = 0;
};

}  // namespace orv_user
