// Named option sets over the "FileFormats" settings.
#include "zylbase/file_option_sets.h"

#include <map>
#include <string>
#include <vector>

#include "zylbase/file_settings.h"
#include "zylbase/image_files.h"

namespace zylbase_option_sets {

using Options = std::map<std::string, double>;

std::vector<Options>& sets() {
    static std::vector<Options> stack;
    return stack;
}

// Writes to the top set alone; with no set pushed the value is dropped, so the setters below take
// effect between a push and its pop.
void set(LPCSTR key, double value) {
    if (!sets().empty()) sets().back()[key] = value;
}

}  // namespace zylbase_option_sets

namespace zylbase {

bool fileOptionOverride(LPCSTR key, double* value) {
    using zylbase_option_sets::sets;
    if (sets().empty()) return false;
    // Searching the top set is enough, because each push starts from a copy of the set below it.
    const auto found = sets().back().find(key);
    // False sends the reader of a setting on to its other sources.
    if (found == sets().back().end()) return false;
    *value = found->second;
    return true;
}

}  // namespace zylbase

extern "C" BOOL foptPushAndSetAllOptions(LPCSTR name, DWORD) {
    using zylbase_option_sets::sets;
    // The TIFF options go first: when their push fails, no set is added here and the two stacks
    // keep the same depth.
    if (!tifPushAndSetOptions(name, DWORD(tifGetCompression()))) return FALSE;
    // A nested set starts from the options of the one below it.
    sets().push_back(sets().empty() ? zylbase_option_sets::Options{} : sets().back());
    return TRUE;
}

extern "C" BOOL foptPopOptions(void) {
    using zylbase_option_sets::sets;
    // Popping an empty vector is undefined, and the TIFF pop must not run without a push made
    // here.
    if (sets().empty()) return FALSE;
    sets().pop_back();
    return tifPopOptions(1, 1);
}

extern "C" void jpgSetQuality(int quality) { zylbase_option_sets::set("JpegQuality", quality); }
extern "C" void cmpSetQuality(int quality) { zylbase_option_sets::set("CmpQuality", quality); }
extern "C" void j2kSetCompressionControl(DWORD control) { zylbase_option_sets::set("J2kCompression", control); }
extern "C" void j2kSetCompressionControlValue(double value) { zylbase_option_sets::set("J2kCompressionValue", value); }
extern "C" void tifSetJpegQuality(int quality) { zylbase_option_sets::set("TifJpegQuality", quality); }
