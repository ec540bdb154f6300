// The codecs' file layer: handles over files or memory, and its messages.
#include "zylutil/file_layer.h"

#include "zylutil/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Exactly one of file and memory is set. Size and position serve memory images only, as a FILE
// keeps its own. The image is not copied, so the caller must keep it alive until the handle is
// closed.
struct LayerFile {
    FILE* file = nullptr;            // a file, or
    const BYTE* memory = nullptr;    // a file image in memory
    DWORD size = 0;
    DWORD position = 0;
};

struct Layer {
    std::map<int, LayerFile> open;
    // Handles count up from 1 and are not reused after closing, so an old handle finds nothing in
    // the map.
    int next = 1;
    std::string name;
    bool messages = true;
};

Layer& layer()
{
    static Layer state;
    return state;
}

// The pointer stays valid while other handles are added or closed, but not after its own entry is
// erased.
LayerFile* fileOf(int handle)
{
    auto found = layer().open.find(handle);
    return found != layer().open.end() ? &found->second : nullptr;
}

// The format takes one '%s', filled with the given name or else with the one set by fileSetName.
// Nothing is shown while messages are off.
void show(const char* format, const char* name = nullptr)
{
    if (!layer().messages)
        return;
    char text[700];
    std::snprintf(text, sizeof text, format, name != nullptr ? name : layer().name.c_str());
    utlWarningEx(0, nullptr, text, nullptr, MB_OK | MB_ICONSTOP, 0);
}

int add(const LayerFile& file)
{
    int handle = layer().next++;
    layer().open[handle] = file;
    return handle;
}

}  // namespace

extern "C" int fileDoOpen(LPCSTR path, int mode)
{
    const char* modes[] = {"rb", "wb", "r+b"};
    // Mode indexes the table: 0 reads, 1 writes a new or emptied file, 2 updates an existing one.
    // Other modes fail like a file that cannot be opened.
    FILE* file = path != nullptr && mode >= 0 && mode <= 2 ? std::fopen(path, modes[mode]) : nullptr;
    if (file == nullptr) {
        fileOpenError(path != nullptr ? path : "");
        return -1;
    }
    return add(LayerFile{file, nullptr, 0, 0});
}

extern "C" int fileOpenReadBuffer(const void* data, DWORD size)
{
    if (data == nullptr)
        return -1;
    return add(LayerFile{nullptr, static_cast<const BYTE*>(data), size, 0});
}

extern "C" LONG file_hread(int handle, void* buffer, LONG count)
{
    LayerFile* f = fileOf(handle);
    if (f == nullptr || buffer == nullptr || count < 0)
        return -1;
    if (f->file != nullptr)
        return LONG(std::fread(buffer, 1, size_t(count), f->file));
    // Reads stop at the end of the image: with size 10, position 8 and count 5, 2 bytes are
    // copied; at the end the result is 0. The subtraction cannot wrap, because fileGotoOffset
    // keeps the position within the size.
    DWORD n = std::min<DWORD>(DWORD(count), f->size - f->position);
    std::memcpy(buffer, f->memory + f->position, n);
    f->position += n;
    return LONG(n);
}

extern "C" LONG file_hwrite(int handle, const void* buffer, LONG count)
{
    LayerFile* f = fileOf(handle);
    // Memory images are read-only, so writing to one gives -1 without a message.
    if (f == nullptr || f->file == nullptr || buffer == nullptr || count < 0)
        return -1;
    if (std::fwrite(buffer, 1, size_t(count), f->file) != size_t(count)) {
        show("There was an error writing to file '%s'");
        return -1;
    }
    return count;
}

extern "C" LONG fileGetSize(int handle)
{
    LayerFile* f = fileOf(handle);
    if (f == nullptr)
        return -1;
    if (f->file == nullptr)
        return LONG(f->size);
    // The size is found by seeking to the end, so the current place is saved and restored for the
    // next read or write.
    long at = std::ftell(f->file);
    std::fseek(f->file, 0, SEEK_END);
    long size = std::ftell(f->file);
    std::fseek(f->file, at, SEEK_SET);
    return LONG(size);
}

extern "C" LONG fileGotoOffset(int handle, LONG offset)
{
    LayerFile* f = fileOf(handle);
    if (f == nullptr)
        return -1;
    // An offset equal to the size is allowed and means the end; beyond it the position stays
    // unchanged.
    if (offset < 0 || offset > fileGetSize(handle)) {
        show("There was an error reading from file '%s'");
        return -1;
    }
    if (f->file != nullptr)
        std::fseek(f->file, offset, SEEK_SET);
    else
        f->position = DWORD(offset);
    return offset;
}

extern "C" int fileDoClose(int handle)
{
    LayerFile* f = fileOf(handle);
    if (f == nullptr)
        return -1;
    if (f->file != nullptr)
        std::fclose(f->file);
    // Erasing ends the life of f, so this comes after the last use of it.
    layer().open.erase(handle);
    return 0;
}

extern "C" void fileSetName(LPCSTR name)
{
    layer().name = name != nullptr ? name : "";
}

// Returns the previous setting so that a caller can silence messages and later restore them.
extern "C" BOOL fileEnableMessages(BOOL on)
{
    BOOL previous = layer().messages ? TRUE : FALSE;
    layer().messages = on != FALSE;
    return previous;
}

extern "C" void fileFormatError(void)
{
    show("The file '%s' has an unknown format.");
}

extern "C" void fileEncodeError(void)
{
    show("The file '%s' could not be encoded.");
}

extern "C" void fileDecodeError(void)
{
    show("The file '%s' could not be decoded: its data are damaged or do not match its description.");
}

extern "C" void fileNoMemoryError(void)
{
    // This message does not pass through show, so the switch is tested here.
    if (layer().messages)
        OutOfMemoryError();
}

extern "C" void fileOpenError(LPCSTR path)
{
    show("File '%s' cannot be opened.", path);
}
