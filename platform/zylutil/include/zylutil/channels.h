#pragma once
// Camera channels: each numbered channel keeps its settings in a profile
// section of its own.
#include <windows.h>

extern "C" {

// The profile section of a channel: "Channel<n>". Valid until the thread's
// next call.
LPCSTR chanGetSection(int channel);
// A setting of a channel's section by number: 2 is the channel's device
// ("Device"). Empty when not set or for another number. Valid until the
// thread's next call.
LPCSTR chanGetKey(int channel, int key);

}  // extern "C"
