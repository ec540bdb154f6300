#pragma once
// What the spectrum file fuzz targets share: the spectrum module started
// once with this program's resources and without message boxes (refusals
// are then silent), and one reader run over the input as a file.
#include <afx/file.h>

#include <cstdint>
#include <cstdlib>

#include "commands.h"
#include "hosa/hooks.h"
#include "slots.h"
#include "zylutil/messages.h"

namespace spectrum_fuzz {

inline LRESULT CALLBACK answerDone(LPARAM) { return 1; }

inline void startModule() {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (UINT event : {14005u, 14006u, 14014u, 14019u, 14008u, 14024u, 14041u}) menuInitHook(event, &answerDone);
    utlEnableWarnings(FALSE);
    if (!vurModuleInit(winModuleFromAddress(reinterpret_cast<const void*>(&startModule)))) std::abort();
}

inline void read(BOOL (*reader)(CFile&, WORD), const uint8_t* data, size_t size) {
    startModule();
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size), 0);
    reader(file, 0);
    vurClearSlot(*vurSlot(0));
}

}  // namespace spectrum_fuzz
