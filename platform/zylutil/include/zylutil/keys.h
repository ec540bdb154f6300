#pragma once
// Polling the keyboard from long operations.
#include <windows.h>

extern "C" {

// TRUE when the key went down since the last call for it (or is down
// now); each call clears what it reported.
BOOL utlKeyPressed(int virtualKey);

// A long operation watches the key (Escape, mostly) with utlKeyPressed
// between the two calls, and the key's presses belong to it: the start
// forgets the presses before it, the end takes the key's messages still
// queued, so that the press that stopped the operation does not reach a
// window (and close a dialog) afterwards. Keyboard messages of other keys
// stay queued, in their order.
void utlEatKeyStart(int virtualKey);
void utlEatKeyEnd(int virtualKey);

}  // extern "C"

// The key's presses belong to the scope: utlEatKeyStart at its beginning,
// utlEatKeyEnd at its end.
class CUtlEatKey {
public:
    explicit CUtlEatKey(int virtualKey) : m_key(virtualKey) { utlEatKeyStart(m_key); }
    ~CUtlEatKey() { utlEatKeyEnd(m_key); }
    CUtlEatKey(const CUtlEatKey&) = delete;
    CUtlEatKey& operator=(const CUtlEatKey&) = delete;

private:
    int m_key;
};
