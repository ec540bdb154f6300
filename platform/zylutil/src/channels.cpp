/*
 * For key 2, looks up a channel's "Device" entry in its own profile section; the returned texts
 * live per thread until the next call of the same function.
 */
#include "zylutil/channels.h"
#include "zylutil/profile.h"

#include <string>

extern "C" LPCSTR chanGetSection(int channel)
{
    thread_local std::string section;
    section = "Channel" + std::to_string(channel);
    return section.c_str();
}

extern "C" LPCSTR chanGetKey(int channel, int key)
{
    thread_local char value[260];
    value[0] = '\0';
    if (key == 2)
        appGetProfileString(chanGetSection(channel), "Device", "", value, sizeof value, 3);
    return value;
}
