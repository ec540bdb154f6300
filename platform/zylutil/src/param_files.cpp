/*
 * Stores named sets of parameters as text files of sections and key=value lines. A load turns the
 * descriptor and name into a path, parses the file into a tagPARAMIO and hands that to the
 * descriptor's reader; a save lets the writer fill an empty one, then renders it and replaces the
 * file. Inside those callbacks pt_InitTag must select a section before the pt_Read and pt_Write
 * calls can find keys through the tag. Values stay text in between, and the tagPARAMIO exists only
 * for the length of one operation.
 */
#include "zylutil/param_files.h"

#include "param_file_dialog.h"

#include "win/profile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace param_files_local {

// Keys keep the order in which they were read or first written. A file may repeat a key; the first
// one is then found.
struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

}  // namespace param_files_local

// `writing` decides what pt_InitTag does with a section: create or empty it in a save, only find
// it in a load.
struct tagPARAMIO {
    std::vector<param_files_local::Section> sections;
    bool writing = false;
};

namespace param_files_local {

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Numbered keys are the name and index run together: "Gain" with 3 is "Gain3". An index of -1
// means no number.
std::string indexed(LPCSTR name, int index)
{
    std::string s(name);
    if (index != -1)
        s += std::to_string(index);
    return s;
}

// Names go on one line of their own: no line breaks, no '=' in keys, no ']'
// in section names.
bool validName(const std::string& s, char forbidden)
{
    // parse cuts a line at its first '=' and a header at its first ']', so either inside a name
    // would read back as something else.
    return !s.empty() && s.size() <= IO_MAX_NAME && s.find_first_of(std::string("\r\n") + forbidden) == std::string::npos;
}

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Keeps a value on one line, as parse ends it at a newline. The backslash is doubled so that a
// literal backslash followed by n is not taken for a line break on reading.
std::string escape(const char* s)
{
    std::string out;
    for (; *s != 0; ++s) {
        switch (*s) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += *s;
        }
    }
    return out;
}

std::string unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only the three sequences escape writes are decoded. Others stay as they are, so a
        // hand-written C:\temp keeps its backslash, as does one at the very end.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == '\\' || n == 'n' || n == 'r') {
                out += n == '\\' ? '\\' : n == 'n' ? '\n' : '\r';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

void parse(const char* text, size_t size, tagPARAMIO* io)
{
    // A byte-order mark that editors put first is no part of the text.
    size_t pos = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    Section* current = nullptr;
    while (pos < size) {
        size_t end = pos;
        while (end < size && text[end] != '\n')
            ++end;
        std::string line = trim(std::string(text + pos, end - pos));
        // Files with CR LF line ends leave a CR that trim does not remove; spaces before it are
        // trimmed in a second pass.
        if (!line.empty() && line.back() == '\r')
            line = trim(line.substr(0, line.size() - 1));
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos) {
                // After a header with no closing bracket, lines are skipped until the next good
                // header, so its keys do not land in the section before it.
                current = nullptr;
                continue;
            }
            io->sections.push_back(Section{trim(line.substr(1, close - 1)), {}});
            // Taken anew after each push_back, because the vector may have moved its sections.
            current = &io->sections.back();
            continue;
        }
        size_t eq = line.find('=');
        // Keys before the first section and lines without '=' are passed over, not treated as
        // errors.
        if (current == nullptr || eq == std::string::npos)
            continue;
        // Split at the first '=', so "a=b=c" is key a with value "b=c".
        current->keys.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
}

// Writes the values unchanged; pt_WriteStr has already escaped them. A blank line separates
// sections.
std::string render(const tagPARAMIO& io)
{
    std::string out;
    for (const Section& s : io.sections) {
        if (!out.empty())
            out += '\n';
        out += '[' + s.name + "]\n";
        for (const auto& [key, value] : s.keys)
            out += key + '=' + value + '\n';
    }
    return out;
}

bool endsWithExtension(const std::string& name, const std::string& dotted)
{
    return name.size() >= dotted.size() && sameName(name.substr(name.size() - dotted.size()), dotted);
}

bool filePath(const PARAMFILE_DESC* desc, LPCSTR name, std::string* path)
{
    if (desc == nullptr || desc->extension == nullptr || desc->extension[0] == 0)
        return false;
    // A null or empty name falls back to the descriptor's default set; with none of those either,
    // there is no path.
    std::string set = name != nullptr && name[0] != 0 ? name : (desc->defaultSet ? desc->defaultSet : "");
    if (set.empty() || set.size() > IO_MAX_NAME || set.find('\n') != std::string::npos)
        return false;
    const std::string dotted = std::string(".") + desc->extension;
    const bool hasFolder = set.find_first_of("/\\") != std::string::npos;
    // A name containing a slash of either kind is a path of its own and bypasses the configuration
    // folder.
    if (hasFolder) {
        std::replace(set.begin(), set.end(), '\\', '/');
        if (set.back() == '/')
            return false;
    } else if (set == "." || set == "..") {
        return false;
    }
    // Added only when missing: with extension "par", both "a" and "a.PAR" name one file each,
    // "a.par" and "a.PAR".
    if (!endsWithExtension(set, dotted))
        set += dotted;
    if (hasFolder) {
        *path = set;
        return true;
    }
    // A plain name "a" in section "Scan" becomes Scan/a.par under the configuration folder;
    // without a section the folder is Process.
    std::string folder = winConfigFolder();
    folder += '/';
    folder += desc->section != nullptr && desc->section[0] != 0 ? desc->section : "Process";
    *path = folder + '/' + set;
    return true;
}

bool readFile(const std::string& path, std::string* text)
{
    std::error_code ec;
    // Folders, pipes and devices are refused before an open that could block or make no sense.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    auto size = std::filesystem::file_size(path, ec);
    // The limit is tested before memory is set aside for the text.
    if (ec || size > IO_MAX_FILE_SIZE)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text->assign(size_t(size), '\0');
    in.read(text->data(), std::streamsize(size));
    // If the file shrank after its size was taken, only the bytes actually read are kept.
    text->resize(size_t(in.gcount()));
    return true;
}

// Replaces the file at once: a temporary file beside it renamed over it.
bool writeFile(const std::string& path, const std::string& text)
{
    std::error_code ec;
    std::filesystem::path target(path);
    // An error here is not reported by itself; if the folder is really missing, opening the
    // temporary file fails.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    // Being in the same folder keeps the rename within one file system, and the process id keeps
    // two processes from sharing a temporary file.
    std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(text.data(), std::streamsize(text.size()));
        out.flush();
        // Flushed and checked before the rename, so a full disk costs the temporary file and not
        // the existing set.
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Returns a pointer into the section's keys, valid only until that section or the list of sections
// is changed. Null covers a tag that pt_InitTag did not set up as well as a missing key.
const std::string* lookup(PT_TAG* tag, LPCSTR key, int index)
{
    if (tag == nullptr || tag->io == nullptr || key == nullptr || tag->section < 0 ||
        size_t(tag->section) >= tag->io->sections.size())
        return nullptr;
    std::string name = indexed(key, index);
    for (const auto& [k, v] : tag->io->sections[size_t(tag->section)].keys)
        if (sameName(k, name))
            return &v;
    return nullptr;
}

BOOL store(PT_TAG* tag, LPCSTR key, int index, std::string value)
{
    if (tag == nullptr || tag->io == nullptr || key == nullptr || tag->section < 0 ||
        size_t(tag->section) >= tag->io->sections.size())
        return FALSE;
    std::string name = indexed(key, index);
    if (!validName(name, '='))
        return FALSE;
    try {
        auto& keys = tag->io->sections[size_t(tag->section)].keys;
        // Writing a key again replaces its value in place, so it is neither repeated nor moved in
        // the file.
        for (auto& [k, v] : keys)
            if (sameName(k, name)) {
                v = std::move(value);
                return TRUE;
            }
        keys.emplace_back(std::move(name), std::move(value));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

// A whole number of the kind (an optional '+' allowed) from a key's text.
template <typename Number>
bool readNumber(PT_TAG* tag, LPCSTR key, int index, Number* value)
{
    const std::string* text = lookup(tag, key, index);
    if (text == nullptr || text->empty())
        return false;
    const char* b = text->data();
    const char* e = b + text->size();
    // from_chars does not accept a leading plus by itself.
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, e, *value);
    // The whole text must be used up: "12 mm" is refused rather than read as 12.
    return r.ec == std::errc() && r.ptr == e;
}

int runReader(PARAMFILE_DESC* desc, const char* text, size_t size)
{
    if (desc == nullptr || desc->reader == nullptr)
        return 0;
    tagPARAMIO io;
    try {
        parse(text, size, &io);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The reader gets the address of a local object, so neither it nor a tag made from it may be
    // used after the callback.
    return desc->reader(&io, desc->slot) ? IO_LOADED : 0;
}

int runFile(PARAMFILE_DESC* desc, int operation, LPCSTR name, LPSTR pathOut, UINT size)
{
    std::string path;
    if (!filePath(desc, name, &path))
        return 0;
    // The path is handed out before the operation, so the caller has it even when the load or save
    // then fails. A buffer without room for the terminator ends the call before any file is
    // touched.
    if (pathOut != nullptr && size > 0) {
        if (path.size() >= size)
            return 0;
        std::memcpy(pathOut, path.c_str(), path.size() + 1);
    }
    try {
        if (operation == IO_LOAD) {
            std::string text;
            if (!readFile(path, &text))
                return 0;
            return runReader(desc, text.data(), text.size());
        }
        if (operation == IO_SAVE) {
            if (desc->writer == nullptr)
                return 0;
            tagPARAMIO io;
            io.writing = true;
            // The writer fills memory only. If it reports failure, the file on disk has not been
            // touched.
            if (!desc->writer(&io, desc->slot))
                return 0;
            return writeFile(path, render(io)) ? IO_SAVED : 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 0;
}

// The sets of the descriptor's kind in the parameter-file dialog.
int runDialog(PARAMFILE_DESC* desc, LPSTR pathOut, UINT size)
{
    std::string probe;
    // Any plain name would do: only the folder is taken from the result, and this works without a
    // default set.
    if (!filePath(desc, "x", &probe))
        return 0;
    param_file_dialog::Listing listing;
    listing.folder = std::filesystem::path(probe).parent_path().string();
    listing.extension = desc->extension;
    listing.title = std::string("Parameter Sets (") + desc->extension + ")";
    listing.name = desc->defaultSet != nullptr ? desc->defaultSet : "";
    // A descriptor without a reader or writer leaves the function empty, and the dialog then
    // disables that button.
    if (desc->reader != nullptr)
        listing.load = [desc](const std::string& name) { return runFile(desc, IO_LOAD, name.c_str(), nullptr, 0); };
    if (desc->writer != nullptr)
        listing.save = [desc](const std::string& name) { return runFile(desc, IO_SAVE, name.c_str(), nullptr, 0); };
    listing.remove = [desc](const std::string& name) { return io_DeleteFile(desc, name.c_str()) != FALSE; };
    std::string chosen;
    const int result = param_file_dialog::run(nullptr, listing, &chosen);
    // The dialog's operations pass no buffer, so the path is worked out afterwards from the chosen
    // name. If it does not fit, the buffer becomes empty but the result still tells what was done.
    if ((result == IO_LOADED || result == IO_SAVED) && pathOut != nullptr && size > 0 &&
        !io_GetFilePath(desc, chosen.c_str(), pathOut, size))
        pathOut[0] = '\0';
    return result;
}

}  // namespace param_files_local

extern "C" int io_File(PARAMFILE_DESC* desc, int operation, LPCSTR name)
{
    if (operation == IO_DIALOG)
        return param_files_local::runDialog(desc, nullptr, 0);
    return param_files_local::runFile(desc, operation, name, nullptr, 0);
}

extern "C" int io_FileEx(PARAMFILE_DESC* desc, int operation, LPCSTR name, LPSTR path, UINT size)
{
    if (operation == IO_DIALOG)
        return param_files_local::runDialog(desc, path, size);
    return param_files_local::runFile(desc, operation, name, path, size);
}

extern "C" int io_ReadText(PARAMFILE_DESC* desc, const char* text, size_t size)
{
    // Null is accepted with size 0 and parses as an empty set.
    if (text == nullptr && size != 0)
        return 0;
    if (size > IO_MAX_FILE_SIZE)
        return 0;
    return param_files_local::runReader(desc, text, size);
}

extern "C" BOOL io_GetFilePath(const PARAMFILE_DESC* desc, LPCSTR name, LPSTR path, UINT size)
{
    std::string p;
    // On failure the buffer is left as it was; an exact fit without the terminator counts as too
    // small.
    if (path == nullptr || !param_files_local::filePath(desc, name, &p) || p.size() >= size)
        return FALSE;
    std::memcpy(path, p.c_str(), p.size() + 1);
    return TRUE;
}

extern "C" BOOL io_DeleteFile(const PARAMFILE_DESC* desc, LPCSTR name)
{
    std::string p;
    std::error_code ec;
    // Removing a file that does not exist also gives FALSE.
    return param_files_local::filePath(desc, name, &p) && std::filesystem::remove(p, ec) ? TRUE : FALSE;
}

extern "C" LPSTR io_GetListOfFiles(const PARAMFILE_DESC* desc)
{
    namespace local = param_files_local;
    std::string probe;
    if (!local::filePath(desc, "x", &probe))
        return nullptr;
    std::vector<std::string> names;
    try {
        names = param_file_dialog::setNames(std::filesystem::path(probe).parent_path().string(), desc->extension);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Counts each name with its terminator plus a closing zero. The names "a" and "b" make 5, and
    // one spare byte is allocated on top.
    size_t total = 1;
    for (const auto& n : names)
        total += n.size() + 1;
    auto* list = static_cast<char*>(std::malloc(total + 1));
    if (list == nullptr)
        return nullptr;
    char* p = list;
    for (const auto& n : names) {
        std::memcpy(p, n.c_str(), n.size() + 1);
        p += n.size() + 1;
    }
    // An empty name ends the list. The second zero makes a list without names start with two zeros
    // as well.
    p[0] = 0;
    p[1] = 0;
    return list;
}

// Pairs with the malloc in io_GetListOfFiles; null is allowed.
extern "C" void io_FreeListOfFiles(LPSTR list)
{
    std::free(list);
}

extern "C" BOOL pt_InitTag(PT_TAG* tag, HPARAMIO io, LPCSTR name, int index, HINSTANCE)
{
    namespace local = param_files_local;
    if (tag == nullptr)
        return FALSE;
    tag->io = io;
    // Until a section is found the tag is marked invalid, so reads and writes through it fail
    // instead of using an old section.
    tag->section = -1;
    if (io == nullptr || name == nullptr)
        return FALSE;
    std::string section(name);
    // Here the index follows a space, unlike in keys: "Channel" with 2 is "Channel 2".
    if (index != -1)
        section += ' ' + std::to_string(index);
    if (!local::validName(section, ']'))
        return FALSE;
    for (size_t i = 0; i < io->sections.size(); ++i)
        if (local::sameName(io->sections[i].name, section)) {
            // Selecting the same section twice in one save starts it over and drops the keys
            // written so far.
            if (io->writing)
                io->sections[i].keys.clear();
            // An index, not a pointer, so the tag stays good when more sections are appended.
            tag->section = int(i);
            return TRUE;
        }
    // In a load a missing section is an ordinary FALSE, and the reader can decide what to do
    // without it.
    if (!io->writing)
        return FALSE;
    try {
        io->sections.push_back(local::Section{section, {}});
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    tag->section = int(io->sections.size() - 1);
    return TRUE;
}

extern "C" BOOL pt_WriteLONG(PT_TAG* tag, LPCSTR key, int index, LONG value)
{
    return param_files_local::store(tag, key, index, std::to_string(value));
}

extern "C" BOOL pt_ReadLONG(PT_TAG* tag, LPCSTR key, int index, LONG* value)
{
    long long v = 0;
    // The range covers signed and unsigned 32-bit values alike: 4294967295 is accepted and comes
    // back as -1.
    if (value == nullptr || !param_files_local::readNumber(tag, key, index, &v) || v < INT32_MIN || v > UINT32_MAX)
        return FALSE;
    *value = LONG(uint32_t(v));
    return TRUE;
}

extern "C" BOOL pt_WriteDOUBLE(PT_TAG* tag, LPCSTR key, int index, double value)
{
    char buffer[64];
    // Gives the shortest text that reads back as the same double, with a point in every locale:
    // 0.1 is written "0.1".
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return param_files_local::store(tag, key, index, std::string(buffer, r.ptr));
}

extern "C" BOOL pt_ReadDOUBLE(PT_TAG* tag, LPCSTR key, int index, double* value)
{
    return value != nullptr && param_files_local::readNumber(tag, key, index, value) ? TRUE : FALSE;
}

extern "C" BOOL pt_WriteStr(PT_TAG* tag, LPCSTR key, int index, LPCSTR value)
{
    // Null is stored as an empty string, so the key still appears in the file.
    return param_files_local::store(tag, key, index, param_files_local::escape(value != nullptr ? value : ""));
}

extern "C" BOOL pt_ReadStr(PT_TAG* tag, LPCSTR key, int index, LPSTR buffer, UINT size)
{
    const std::string* text = param_files_local::lookup(tag, key, index);
    if (text == nullptr || buffer == nullptr || size == 0)
        return FALSE;
    std::string s = param_files_local::unescape(*text);
    // Text that is too long is cut to fit and still counts as success; the terminator always has
    // its place.
    size_t n = std::min(s.size(), size_t(size) - 1);
    std::memcpy(buffer, s.data(), n);
    buffer[n] = 0;
    return TRUE;
}
