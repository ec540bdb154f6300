#pragma once
// Recording macro lines: while recording is on, libraries add the lines
// that repeat what the user did. The lines are kept in the recording's
// text (and shown in the recorder's window once there is one).
#include <windows.h>

// Value types of recType2String.
#define REC_TYPE_BOOL 2
#define REC_TYPE_INT 3  // a 32-bit int
#define REC_TYPE_WORD 4
#define REC_TYPE_DOUBLE 7  // a double
#define REC_TYPE_TEXT 12
#define REC_TYPE_COLOR 14

extern "C" {

// Recording on or off (off at start). Starting a recording empties its
// text and clears the recorded mark.
BOOL recIsEnabled(void);
void recEnable(BOOL on);
// Appends a printf-formatted line while recording is on; the characters
// added (0 while off).
int recPrintf(LPCSTR format, ...);
// Appends the text as it is while recording is on; the characters added
// (0 while off).
int recText(LPCSTR text);
// Records a command of the programming interface as the line
// "ApiCommand(ID, ARGUMENT);" (the argument is left out when it is
// 0xFFFFFFFF). FALSE while recording is off.
BOOL recApiFunction(UINT kind, UINT id, DWORD argument);
// Marks the running command as recorded (so that the host records no line
// of its own for it).
void recMarkAsRecorded(BOOL recorded);
BOOL recIsMarkedAsRecorded(void);
// A string of a library (a macro name; instance NULL: of the resources
// that utlSetResourceHandle made current); its length, 0 when missing.
int recLoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// A value as the macro language writes it: text as it is, a boolean as 0
// or 1, a word or colour index as a number. FALSE for an unknown type or a
// buffer that is too small.
BOOL recType2String(int type, const void* value, LPSTR buffer, int size);
// The text recorded so far; its length. Without a buffer only the length.
DWORD recGetRecordedText(LPSTR buffer, DWORD size);
void recClearRecordedText(void);

}  // extern "C"

// The recorder's scope of a command: while it lives, recording stays as it
// is when `record` is non-zero (the command's own steps are recorded) and
// is held off when it is zero (a command run from a macro records
// nothing); the recording's text is kept either way. The destructor puts
// recording back as it was.
class CEnableRecorder {
public:
    explicit CEnableRecorder(BOOL record);
    ~CEnableRecorder();
    CEnableRecorder(const CEnableRecorder&) = delete;
    CEnableRecorder& operator=(const CEnableRecorder&) = delete;

private:
    bool m_wasOn;
};
