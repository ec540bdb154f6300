/*
 * Offers the library's curve control test as a host command. Loading binds one function pointer,
 * and the handler's state and run depend on that pointer alone.
 */
#include "curve_editor_test_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "hosa/commands.h"
#include "host_commands.h"
#include "named_exports.h"
#include "resource.h"

namespace host {
namespace {

constexpr WORD kImageLibraryTag = 0x7A03;

using TestSliderEdit = INT_PTR (*)();
TestSliderEdit g_testSliderEdit = nullptr;

LRESULT CALLBACK onCurveEditorTest(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return g_testSliderEdit ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    // The pointer is tested for a run as well, since a run may come without a query; the dialog's
    // own result is returned unchanged.
    return g_testSliderEdit ? LRESULT(g_testSliderEdit()) : 0;
}

}  // namespace

bool loadCurveEditorTestCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxTestSliderEdit", g_testSliderEdit, missing);
    return missing.empty();
}

void registerCurveEditorTestCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_HELP_CURVE_EDITOR_TEST, 0, 0, IDS_HELP_CURVE_EDITOR_TEST, kImageLibraryTag, &onCurveEditorTest},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
