// The module's start and end, its registration with the host (command
// table, macro functions, document templates and the spectrum window) and
// the two entry points every plug-in module offers.
#include "module.h"

#include <afx/module_state.h>
#include <afx/winapp.h>

#include <algorithm>
#include <cstring>

#include "commands.h"
#include "label_commands.h"
#include "document.h"
#include "gallery_tab.h"
#include "graph_tools.h"
#include "helpers.h"
#include "history.h"
#include "hosa/commands.h"
#include "hosa/string_table_texts.h"
#include "hosa/hooks.h"
#include "hosa/hosa.h"
#include "hosa/module_calls.h"
#include "info_sheet.h"
#include "renderer.h"
#include "selection.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylmain/app.h"
#include "zylutil/messages.h"
#include "zylutil/profile.h"

namespace spectra {

// Kept until the process ends: the module's exit runs from the library's
// unloading, which may come after static objects are gone.
ModuleState& module() {
    static auto* state = new ModuleState;
    return *state;
}

HINSTANCE resources() { return module().instance; }

ResourceScope::ResourceScope() : CAfxResourceScope(resources()) {}

}  // namespace spectra

namespace spectra_module {

constexpr const char* kSection = "Spectra";
constexpr WORD kTag = 0x5350;  // the module's command group

HHOSAHOOK g_funcs = nullptr, g_ui = nullptr, g_labels = nullptr, g_templates = nullptr;

LRESULT CALLBACK oneOperand1(tagHOSACMD* c) { return vurCmdOneOperand(c, 1); }
LRESULT CALLBACK oneOperand2(tagHOSACMD* c) { return vurCmdOneOperand(c, 2); }
LRESULT CALLBACK oneOperand3(tagHOSACMD* c) { return vurCmdOneOperand(c, 3); }
LRESULT CALLBACK oneOperand4(tagHOSACMD* c) { return vurCmdOneOperand(c, 4); }
LRESULT CALLBACK oneOperand5(tagHOSACMD* c) { return vurCmdOneOperand(c, 5); }
LRESULT CALLBACK oneOperand6(tagHOSACMD* c) { return vurCmdOneOperand(c, 6); }
template <int op>
LRESULT CALLBACK arithmetic(tagHOSACMD* c) { return vurCmdArithmetic(c, op); }
template <WORD method>
LRESULT CALLBACK smooth(tagHOSACMD* c) { return vurCmdSmooth(c, method); }
template <DWORD mode>
LRESULT CALLBACK measure(tagHOSACMD* c) { return vurMeasure(c, mode); }
template <int kind>
LRESULT CALLBACK profile(tagHOSACMD* c) { return vurProfile(c, kind); }

// The rows of the commands this module carries out so far, in the table's order.
const tagHOSAFUNC kCommands[] = {
    {7516, 31016, 0x1009008, 5045, kTag, &vurCmdInformation},
    {7517, 31017, 0x1001000, 5048, kTag, &smooth<5>},
    {7518, 31018, 0x1001000, 5051, kTag, &smooth<6>},
    {7519, 31019, 0x1001000, 5054, kTag, &vurCmdEdgeStripping},
    {7520, 31020, 0x1001000, 5057, kTag, &measure<7>},
    {7521, 31021, 0x1001010, 5060, kTag, &vurCmdAddLabel},
    {7522, 31022, 0x1001000, 5063, kTag, &vurCmdSpectrumToSheet},
    {7523, 31023, 0x1001000, 5066, kTag, &vurCmdZeroLoss},
    {7524, 31024, 0x1001000, 5069, kTag, &vurCalibrateTwoPoints},
    {7525, 31025, 0x1001000, 5072, kTag, &vurLinearCorrection},
    {7526, 31026, 0x1009008, 5075, kTag, &vurCmdOverlays},
    {7527, 31027, 0x1001000, 5078, kTag, &smooth<2>},
    {7528, 31028, 0x1001000, 5081, kTag, &smooth<3>},
    {7529, 31029, 0x1001000, 5084, kTag, &smooth<4>},
    {7530, 31030, 0x1001000, 5087, kTag, &smooth<1>},
    {7531, 31031, 0x1001000, 5090, kTag, &arithmetic<1>},
    {7532, 31032, 0x1001000, 5093, kTag, &arithmetic<2>},
    {7533, 31033, 0x1001000, 5096, kTag, &arithmetic<4>},
    {7534, 31034, 0x1001000, 5099, kTag, &arithmetic<3>},
    {7535, 31035, 0x1001000, 5102, kTag, &arithmetic<6>},
    {7536, 31036, 0x1001000, 5105, kTag, &arithmetic<5>},
    {7537, 31037, 0x1001000, 5108, kTag, &smooth<10>},
    {7538, 31038, 0x1001000, 5111, kTag, &smooth<8>},
    {7539, 31039, 0x1001000, 5114, kTag, &smooth<7>},
    {7540, 31040, 0x1001000, 5117, kTag, &smooth<9>},
    {7541, 31041, 0x1001000, 5120, kTag, &vurCmdDeconvolution},
    {7542, 31042, 0x1001000, 5123, kTag, &vurCmdFourierTransform},
    {7543, 31043, 0x1001200, 5126, kTag, &vurCmdToggleProtection},
    {7544, 31044, 0x1009200, 5129, kTag, &vurCmdDeleteSelected},
    {7545, 31045, 0x1001008, 5132, kTag, &vurCmdEditLabels},
    {7546, 31051, 0x1001008, 5135, kTag, &vurCmdSheetToSpectrum},
    {7547, 31052, 0x1001000, 5138, kTag, &oneOperand1},
    {7548, 31053, 0x1001000, 5141, kTag, &oneOperand2},
    {7549, 31055, 0x1001000, 5144, kTag, &vurRankFilter},
    {7550, 31056, 0x1009000, 5147, kTag, &vurCmdDeleteAll},
    {7551, 31057, 0x1001000, 5150, kTag, &vurCmdRemoveProtections},
    {7553, 31059, 0x1001000, 5156, kTag, &vurShiftX},
    {7554, 31060, 0x1001000, 5159, kTag, &vurCmdJoin},
    {7555, 31061, 0x1001000, 5162, kTag, &vurCmdExportToDiagram},
    {7556, 31062, 0x1001000, 5234, kTag, &vurNormalize},
    {7557, 31063, 0x1001000, 5165, kTag, &oneOperand3},
    {7558, 31064, 0x1001000, 5168, kTag, &oneOperand4},
    {7559, 31065, 0x1001000, 5171, kTag, &oneOperand5},
    {7560, 31066, 0x1001000, 5174, kTag, &oneOperand6},
    {7561, 31068, 0x1000008, 5177, kTag, &vurCmdHistorySettings},
    {7562, 31069, 0x1001000, 5237, kTag, &measure<1>},
    {7563, 31070, 0x1001000, 5240, kTag, &measure<2>},
    {7564, 31071, 0x1001000, 5243, kTag, &measure<3>},
    {7565, 31072, 0x1001000, 5249, kTag, &measure<4>},
    {7566, 31073, 0x1001000, 5252, kTag, &measure<5>},
    {7567, 31074, 0x1001000, 5255, kTag, &measure<6>},
    {7568, 31075, 0x1001000, 5180, kTag, &profile<1>},
    {7569, 31076, 0x1001000, 5183, kTag, &profile<2>},
    {7570, 31077, 0x1001000, 5204, kTag, &profile<3>},
    {7571, 31077, 0x1001000, 5207, kTag, &profile<4>},
    {7572, 31078, 0x1001000, 5210, kTag, &vurCmdDeleteAllLabels},
    {7574, 31081, 0x1009010, 5216, kTag, &vurCmdFile},
    {7575, 31082, 0x1001008, 5219, kTag, &vurCmdAddEnergyPosition},
    {7576, 31083, 0x1001008, 5222, kTag, &vurCmdEditEnergyPositions},
    {7577, 31084, 0x1001000, 5225, kTag, &vurCmdCopyLabels},
    {7579, 31086, 0x1001000, 5231, kTag, &vurCmdAutoDeconvolution},
    {7580, 31087, 0x1001000, 5258, kTag, &measure<8>},
    {7583, 31090, 0x1001080, 5246, kTag, &vurHistogram},
};

// The host asks for texts of the module's commands and for its strings.
LRESULT CALLBACK commandCallback(tagHOSASTRREQ* r) {
    return HOSAAnswerFromStringTable(r, spectra::resources(), 1012);
}

LRESULT CALLBACK onRegisterFuncs(LPARAM argument) {
    if (!HOSARegisterFuncs(&commandCallback, kCommands, static_cast<UINT>(std::size(kCommands)), 0)) return 0;
    return menuCallNextHook(g_funcs, argument);
}

LRESULT CALLBACK onRegisterUI(LPARAM argument) { return menuCallNextHook(g_ui, argument); }

LRESULT CALLBACK onStoreLabels(LPARAM argument) {
    HOSARegisterFunctionsGroup("Spectra.dlx", 4000, vurGetModuleInstance(), 0, 0);
    return menuCallNextHook(g_labels, argument);
}

LRESULT CALLBACK onCreateTemplates(LPARAM argument) {
    const LRESULT chain = menuCallNextHook(g_templates, argument);
    if (!chain) return 0;
    // The tab may not have found a manager at the module's start.
    vurAddGalleryTab();
    return vurCreateTemplatesAndWindow() ? 1 : 0;
}

}  // namespace spectra_module

HINSTANCE vurGetModuleInstance(void) { return spectra::module().instance; }

HINSTANCE vurGetResourceInstance(void) { return spectra::resources(); }

DWORD vurModuleInit(HINSTANCE instance) {
    namespace sm = spectra_module;
    spectra::ModuleState& m = spectra::module();
    m.instance = instance;
    vurResetGraphState();
    sm::g_funcs = menuSetHook(MH_REGISTERFUNCS, &sm::onRegisterFuncs);
    sm::g_ui = menuSetHook(MH_REGISTERUI, &sm::onRegisterUI);
    sm::g_labels = menuSetHook(MH_STORELABELS, &sm::onStoreLabels);
    sm::g_templates = menuSetHook(14014, &sm::onCreateTemplates);
    if (!sm::g_funcs || !sm::g_ui || !sm::g_labels || !sm::g_templates) return 0;
    // The image manager's item numbers are 8 bits wide, 255 meaning none.
    const int count = appGetProfileInt(sm::kSection, vurLoadString(2000), spectra::kDefaultSlots, 0);
    m.slotCount = static_cast<WORD>(std::clamp(count, 1, static_cast<int>(spectra::kMostSlots)));
    m.emptyIcon = LoadIcon(instance, MAKEINTRESOURCE(2000));
    m.resultIcon = LoadIcon(instance, MAKEINTRESOURCE(2001));
    if (!m.emptyIcon || !m.resultIcon) return 0;
    try {
        m.table = new std::vector<tagSPCSLOT>(m.slotCount + 1u);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    }
    for (WORD i = 0; i <= m.slotCount; ++i) {
        tagSPCSLOT& s = (*m.table)[i];
        vurCopyText(s.header.title, vurLoadString(1004));
        vurSetEmptyItem(static_cast<WORD>(i + 1));
    }
    vurAddGalleryTab();
    vurInfoPagesInit();
    vurHistoryInit();
    vurCursorInfoInit();
    m.options = static_cast<DWORD>(appGetProfileInt(sm::kSection, vurLoadString(2004), 0, 0));
    const DWORD one = 1;
    tbSetList(TBTYPE_GRAPH, 1, TBPROP_SELECTION, one, 0);
    return 1;
}

void vurModuleExit() {
    namespace sm = spectra_module;
    spectra::ModuleState& m = spectra::module();
    vurReleaseTemplates();
    for (HHOSAHOOK* hook : {&sm::g_funcs, &sm::g_ui, &sm::g_labels, &sm::g_templates}) {
        if (*hook) menuRemoveHook(*hook);
        *hook = nullptr;
    }
    vurCursorInfoExit();
    vurHistoryExit();
    vurInfoPagesExit();
    if (m.table) {
        for (tagSPCSLOT& s : *m.table) vurClearSlot(s);
        delete m.table;
        m.table = nullptr;
    }
    if (m.emptyIcon) DestroyIcon(m.emptyIcon);
    if (m.resultIcon) DestroyIcon(m.resultIcon);
    m.emptyIcon = m.resultIcon = nullptr;
    m.options = m.pickAbort = m.drawTools = m.liveTracking = m.onlineKeepsY = 0;
    m.documentSlot = m.saveOverride = 0xFFFF;
    m.insertSpectrumRecord = nullptr;
    m.instance = nullptr;
}

DWORD RequiredResourceDllVersion(void) { return 0x10001; }

LRESULT OnUpdateConfiguration(LPARAM) {
    static const DWORD kMerge[3][4] = {{20002, static_cast<DWORD>(-2), 0, 20002},
                                       {20017, static_cast<DWORD>(-1), 0, 20017},
                                       {20028, static_cast<DWORD>(-1), 0, 20028}};
    tagHOSAMERGE record{};
    record.hInstance = vurGetResourceInstance();
    record.pszModuleName = "spectra.dlx";
    record.dwFlags = 0x401C2;
    record.pFuncs = spectra_module::kCommands;
    record.nFuncs = static_cast<UINT>(std::size(spectra_module::kCommands));
    record.pMergeTable = kMerge;
    record.nMergeRows = 3;
    return HOSAMergeDLL(&record);
}
