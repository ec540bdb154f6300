#pragma once
// An application started as the host starts it, with the diagram library
// initialised: new diagrams are document windows of the core.
#include <string>
#include <vector>

#include "fixture_host.h"
#include "zyldiagr/zyldiagr.h"
#include "zylmain/documents.h"

class DiagramFixture : public HostFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new selected diagram with a matrix of sets x points.
    HWND newDiagram(int sets, int points);
    // Amplitudes (or x values) of set 0.
    void setRow(const std::vector<double>& values, int kind = DGM_AMPLITUDES, int set = 0);
    std::string title(HWND window);

    // The host's window-creation callback.
    static HWND createWindow(LPCSTR className, LPCSTR title, DWORD style, const INT* rect, LPVOID record, WORD type);
};
