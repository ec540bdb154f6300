/*
 * Loads, saves and lists parameter records by having the caller's builder fill a descriptor, which
 * then goes to the utility library. For loads and saves the builder gets the address of a record
 * pointer rather than the record, so a load can put a block there. Such blocks are released
 * through pfFreeRecord, which uses free and so needs malloc memory.
 */
#include "param_sets.h"

#include <cstdlib>
#include <cstring>

namespace imgproc {

void pfInitDesc(PARAMFILE_DESC* desc, DWORD flag)
{
    std::memset(desc, 0, sizeof *desc);
    desc->section = "Process";
    desc->prefix = "IP$";
    desc->defaultSet = "default";
    desc->flag = flag;
}

const char* pfDescName(const char* descName)
{
    return descName != nullptr && descName[0] != 0 ? descName : nullptr;
}

LPSTR pfListFiles(DescriptorBuilder build, const char* descName)
{
    PARAMFILE_DESC desc;
    build(&desc, nullptr, 0, descName);
    return io_GetListOfFiles(&desc);
}

BOOL pfSaveRecord(void* record, const char* setName, DescriptorBuilder build, const char* descName)
{
    PARAMFILE_DESC desc;
    build(&desc, &record, 1, descName);
    return io_File(&desc, IO_SAVE, setName) == IO_SAVED ? TRUE : FALSE;
}

void* pfLoadRecord(const char* setName, DescriptorBuilder build, const char* descName, DWORD flag)
{
    void* record = nullptr;
    PARAMFILE_DESC desc;
    build(&desc, &record, flag, descName);
    // A failed load frees whatever was put in the slot and returns null.
    if (io_File(&desc, IO_LOAD, setName) != IO_LOADED)
        pfFreeRecord(&record);
    return record;
}

void pfFreeRecord(void** record)
{
    if (record == nullptr)
        return;
    std::free(*record);
    *record = nullptr;
}

}  // namespace imgproc
