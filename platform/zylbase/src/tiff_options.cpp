// Named sets of TIFF options pushed for the saves of one purpose, and the
// dialog that edits the compression.
#include "zylbase/image_files.h"

#include "base_module.h"
#include "resource.h"
#include "zylutil/profile.h"
#include "zylutil/windows.h"

#include <string>
#include <vector>

namespace zylbase_tiff_options {

// The entry's name in the profile; the section is the name of the pushed set, so each purpose
// keeps its own compression.
constexpr const char* kKey = "TifCompression";
// The radio button of a compression is this id plus its code, so the ids in the resource must run
// in the order of the codes.
constexpr int kChoices = IDC_TIFF_NONE;

struct Pushed {
    std::string name;
    int kept;  // the compression before the push
};

std::vector<Pushed>& pushed()
{
    // Allocated once and not deleted, so it can still be used while other statics are destroyed at
    // exit.
    static auto* sets = new std::vector<Pushed>;
    return *sets;
}

struct Choice {
    int code;
};

INT_PTR CALLBACK optionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        // Keeps the caller's Choice with the dialog, as later messages do not carry it.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        choice = reinterpret_cast<Choice*>(lParam);
        CheckRadioButton(dialog, kChoices, kChoices + TIF_COMPRESSION_LOSSLESS, kChoices + choice->code);
        return TRUE;
    }
    if (message != WM_COMMAND || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL))
        return FALSE;
    // Cancel skips this and leaves the choice as it was.
    if (LOWORD(wParam) == IDOK)
        for (int code = TIF_COMPRESSION_NONE; code <= TIF_COMPRESSION_LOSSLESS; ++code)
            if (IsDlgButtonChecked(dialog, kChoices + code) == BST_CHECKED)
                choice->code = code;
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
}

}  // namespace zylbase_tiff_options

extern "C" BOOL tifPushAndSetOptions(LPCSTR name, DWORD value)
{
    using namespace zylbase_tiff_options;
    if (name == nullptr || *name == '\0')
        return FALSE;
    // Saved before the next line changes it; tifPopOptions restores it, last push first.
    pushed().push_back({name, tifGetCompression()});
    tifSetCompression(appGetProfileInt(name, kKey, int(value), 0));
    return TRUE;
}

extern "C" BOOL tifPopOptions(DWORD, DWORD)
{
    using namespace zylbase_tiff_options;
    if (pushed().empty())
        return FALSE;
    tifSetCompression(pushed().back().kept);
    pushed().pop_back();
    return TRUE;
}

extern "C" int tifEditOptions(int)
{
    using namespace zylbase_tiff_options;
    Choice choice{tifGetCompression()};
    const INT_PTR answer = DialogBoxParam(zylbase::baseInstance(), MAKEINTRESOURCE(IDD_TIFF_OPTIONS), utlGetActiveFrameChild(),
                                          &optionsProc, reinterpret_cast<LPARAM>(&choice));
    // Also taken when the dialog could not be opened, as DialogBoxParam then returns -1.
    if (answer != IDOK)
        return IDCANCEL;
    tifSetCompression(choice.code);
    // Stored under the innermost set, where the next push of that name looks it up.
    if (!pushed().empty())
        appWriteProfileInt(pushed().back().name.c_str(), kKey, choice.code, 0);
    return IDOK;
}
