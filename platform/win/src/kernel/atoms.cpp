/*
 * Keeps a table of strings numbered by atoms, compared without regard to case and counted by
 * reference. Adding a known string returns its atom and counts once more; a delete takes one count
 * off, and the last one frees the number for reuse. The table lives in this process, and the
 * exported functions hold its lock through the whole lookup and change.
 */
#include "win/atoms.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// String atoms take the numbers from 0xC000 up.
constexpr ATOM kFirstAtom = 0xC000;

struct AtomEntry {
    std::string name;
    int references = 0;
};

struct AtomTable {
    std::mutex lock;
    std::map<ATOM, AtomEntry> entries;
};

AtomTable& table() {
    static AtomTable t;
    return t;
}

std::string folded(LPCSTR name) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The caller must hold the lock and pass a key that is already folded; entries keep the spelling
// first added.
ATOM findLocked(AtomTable& t, const std::string& key) {
    for (const auto& [atom, entry] : t.entries)
        if (folded(entry.name.c_str()) == key) return atom;
    return 0;
}

}  // namespace

ATOM GlobalAddAtom(LPCSTR name) {
    if (!name || !*name || std::strlen(name) > 255) return 0;
    AtomTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    ATOM atom = findLocked(t, folded(name));
    if (!atom) {
        // Takes the lowest free number. ATOM has 16 bits, so going past 0xFFFF wraps to 0, which
        // ends the search with the table full.
        for (atom = kFirstAtom; atom != 0 && t.entries.count(atom); ++atom) {
        }
        if (!atom) return 0;
        t.entries[atom].name = name;
    }
    ++t.entries[atom].references;
    return atom;
}

ATOM GlobalFindAtom(LPCSTR name) {
    if (!name || !*name) return 0;
    AtomTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    return findLocked(t, folded(name));
}

// Returns 0 on success and the atom itself when it is unknown.
ATOM GlobalDeleteAtom(ATOM atom) {
    AtomTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto found = t.entries.find(atom);
    if (found == t.entries.end()) return atom;
    if (--found->second.references <= 0) t.entries.erase(found);
    return 0;
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    AtomTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    const auto found = t.entries.find(atom);
    if (found == t.entries.end()) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t length = std::min(found->second.name.size(), size_t(size - 1));
    std::memcpy(buffer, found->second.name.data(), length);
    buffer[length] = '\0';
    return UINT(length);
}
