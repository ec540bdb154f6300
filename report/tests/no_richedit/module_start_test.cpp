// The module's start where the rich-text library is missing: this program
// lives in a folder that holds the base library and no "RICHED32.DLL". The
// user is told why, and the module refuses to load, leaving nothing joined
// or registered.
#include <gtest/gtest.h>

#include "report_module.h"
#include "report_shell.h"

#include <afx/winapp.h>
#include <hosa/hooks.h>
#include <hosa/host.h>
#include <win/user.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kHostEvents[] = {14005, 14006, 14014, 14019, 14024, 14056, 14057};

LRESULT CALLBACK answerDone(LPARAM) { return 1; }

struct Box {
    std::string text;
    UINT style;
};

int recordBox(HWND, LPCSTR text, LPCSTR, UINT style, void* context) {
    static_cast<std::vector<Box>*>(context)->push_back({text ? text : "", style});
    return IDOK;
}

TEST(ReportModuleStart, WithoutTheRichTextLibraryTheUserIsToldAndTheModuleRefused) {
    ASSERT_EQ(GetModuleHandle("zylbase.dll") != nullptr, true) << "the base library lies beside the program";
    ASSERT_EQ(LoadLibrary("RICHED32.DLL"), nullptr) << "no rich-text library beside the program";
    for (UINT e : kHostEvents) menuInitHook(e, &answerDone);
    auto* app = new CWinApp("ReportWithoutRichEdit");
    std::vector<Box> boxes;
    winSetMessageBoxHandler(&recordBox, &boxes);
    const HINSTANCE module = winModuleFromAddress(reinterpret_cast<const void*>(&OnUpdateConfiguration));
    EXPECT_FALSE(repStartModule(module, repFindCheckDllVersion()));
    winSetMessageBoxHandler(nullptr, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The rich-text library could not be loaded; the report module cannot start.");
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    size_t joined = 0;
    for (UINT e : kHostEvents) joined += hosa::joinedHandlers(e);
    EXPECT_EQ(joined, 0u);
    EXPECT_EQ(repGetFileTypeInfo(kReportDocumentType, 0), nullptr);
    EXPECT_EQ(repGetModuleHandle(), nullptr);
    delete app;
    for (UINT e : kHostEvents) menuExitHook(e);
    hosa::resetHostState();
}

}  // namespace
