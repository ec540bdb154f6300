/*
 * Implements the functions that stand in for Jet's own as SQLite callbacks and installs them on a
 * connection. clng and cint share toInteger; left, right and mid turn their arguments into a
 * zero-based start and a length for substring, which counts characters through byteOffset. A Null
 * first argument gives a Null result, except in nz, whose work is to replace it. A connection must
 * be registered before it prepares a statement that calls these functions.
 */
#include "jet_functions.h"
#include "text_case.h"

#include <cfenv>
#include <cmath>
#include <ctime>
#include <string>

#include "dao/value.h"
#include "sqlite_util.h"

namespace dao {
namespace {

// Rounds half to even, as the engine's conversions do, and checks the range.
void toInteger(sqlite3_context* ctx, sqlite3_value* v, double lowest, double highest) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // The range check follows the rounding, done in the default mode: for cint 2.5 gives 2 and 3.5
    // gives 4, while 32767.5 becomes 32768 and overflows.
    const double rounded = std::nearbyint(sqlite3_value_double(v));
    if (rounded < lowest || rounded > highest) return sqlite3_result_error(ctx, "Overflow", -1);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(rounded));
}

void clng(sqlite3_context* ctx, int, sqlite3_value** argv) { toInteger(ctx, argv[0], -2147483648.0, 2147483647.0); }
void cint(sqlite3_context* ctx, int, sqlite3_value** argv) { toInteger(ctx, argv[0], -32768.0, 32767.0); }

void cdbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
}

void cstr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), -1, SQLITE_TRANSIENT);
}

void nz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A value that is not Null passes through with its own SQLite type; with one argument, Null
    // becomes an empty text.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// Characters of UTF-8 text: the byte offset of character `index`.
size_t byteOffset(const std::string& s, long index) {
    size_t at = 0;
    for (long k = 0; k < index && at < s.size(); ++k) {
        // Continuation bytes (10xxxxxx) belong to the character before them: in "aé" index 1 is
        // byte 1 and index 2 is byte 3. An index past the end stops at the size.
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

void substring(sqlite3_context* ctx, sqlite3_value* text, long start, long length) {
    if (sqlite3_value_type(text) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string s(reinterpret_cast<const char*>(sqlite3_value_text(text)));
    // A mid position below 1 arrives here negative and starts at the first character.
    start = std::max(0L, start);
    const size_t a = byteOffset(s, start);
    const size_t b = length < 0 ? s.size() : byteOffset(s, start + length);
    // SQLite must take a copy, since s ends with this call.
    sqlite3_result_text(ctx, s.data() + a, static_cast<int>(b - a), SQLITE_TRANSIENT);
}

void left(sqlite3_context* ctx, int, sqlite3_value** argv) {
    substring(ctx, argv[0], 0, sqlite3_value_int(argv[1]));
}

void right(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const long count = characterCount(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    // Asking for more than there is takes the whole text: 3 characters and a count of 5 give take
    // 3, start 0.
    const long take = std::min<long>(count, sqlite3_value_int(argv[1]));
    substring(ctx, argv[0], count - take, take);
}

void mid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Jet counts positions from 1: 'abcdef' from 2 for 3 becomes start 1, length 3, giving 'bcd'.
    // Without a length, -1 asks for the rest.
    substring(ctx, argv[0], sqlite3_value_int(argv[1]) - 1, argc > 2 ? sqlite3_value_int(argv[2]) : -1);
}

void now(sqlite3_context* ctx, int, sqlite3_value**) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const std::string iso = isoTextFromParts({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                              local.tm_min, local.tm_sec});
    sqlite3_result_text(ctx, iso.c_str(), -1, SQLITE_TRANSIENT);
}

}  // namespace

void registerJetFunctions(sqlite3* db) {
    struct Entry {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    // SQLite tells the two entries of jet_nz and of jet_mid apart by their argument count. jet_now
    // is not marked deterministic because its result changes with the clock.
    static const Entry entries[] = {
        {"jet_clng", 1, clng, true}, {"jet_cint", 1, cint, true},   {"jet_cdbl", 1, cdbl, true},
        {"jet_cstr", 1, cstr, true}, {"jet_nz", 1, nz, true},       {"jet_nz", 2, nz, true},
        {"jet_left", 2, left, true}, {"jet_right", 2, right, true}, {"jet_mid", 2, mid, true},
        {"jet_mid", 3, mid, true},   {"jet_now", 0, now, false},
    };
    for (const Entry& e : entries)
        check(db, sqlite3_create_function_v2(db, e.name, e.args, SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0),
                                             nullptr, e.fn, nullptr, nullptr, nullptr));
}

}  // namespace dao
