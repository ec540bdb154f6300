// The information sheet, its page registry and its pages.
#include "info_sheet.h"

#include <afx/module_state.h>
#include <afx/document.h>
#include <afx/winapp.h>

#include <cstdio>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "blocks.h"
#include "commands.h"
#include "helpers.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "hosa/module_calls.h"
#include "hosa/option_events.h"
#include "info.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/properties.h"
#include "zylgal/requests.h"
#include "zylmain/documents.h"
#include "zylutil/recorder.h"
#include "zylutil/property_sheets.h"
#include "zylutil/texts.h"

namespace spectra_info_sheet {

// Builds the modal information sheet of one spectrum from a registry that pairs block names with
// page callbacks. vurShowInfoSheet sets g_number, registers the built-in callbacks, adds the
// general page and the pages whose block the spectrum holds, runs the dialog and calls the same
// callbacks again to remove their pages. The pages find their spectrum through g_number, so it
// must be set before they open. The registry must exist first: without it registration fails and
// just the general page is added here. Block pages show data, while the general page writes its
// texts back to the slot on OK.
struct Registration {
    char name[32];
    VURINFOPAGEPROC callback;
};

// Null before vurInfoPagesInit and after vurInfoPagesExit; registering, unregistering and pagesFor
// test for that.
std::vector<Registration>* g_registry = nullptr;
// Counted from 1, so the slot is reached with g_number - 1; it is 0 while no sheet is open.
WORD g_number = 0;  // the spectrum of the open sheet

// One field of a block page: where it is, how it shows.
enum class Kind { Text, Double, Word, Int, Dword };
// Which members count depends on the kind: length bounds a text, decimals and unit shape a double,
// and strings is the base to which a stored word is added. Offsets count bytes and need not be
// multiples of eight; masFields has a double at 58.
struct Field {
    size_t offset;
    Kind kind;
    int control;
    int decimals;      // -1: "%.8lG"
    const char* unit;
    size_t length;     // texts: characters
    UINT strings;      // words: module string base
};

// The general page.
class CInfoPage : public CZylPropertyPage {
public:
    CInfoPage() : CZylPropertyPage(10000, 31016) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// A page that shows one known block.
class CBlockPage : public CZylPropertyPage {
public:
    // The field list is taken by value and moved in, so both the constant tables and the temporary
    // from masFields can be passed.
    CBlockPage(UINT dialog, UINT help, UINT kind, std::vector<Field> fields)
        : CZylPropertyPage(dialog, help), kind_(kind), fields_(std::move(fields)) {}
    BOOL OnInitDialog() override;

private:
    UINT kind_;
    std::vector<Field> fields_;
};

// Shows the options block, which is text, as one key and value per line in a single control.
class CInfoMasOptPage : public CZylPropertyPage {
public:
    CInfoMasOptPage() : CZylPropertyPage(10007, 31050) {}
    BOOL OnInitDialog() override;
};

// The sign is tested before the cast, because -1 would turn into a huge DWORD count of decimals.
std::string number(double v, int decimals) {
    char out[64];
    if (decimals < 0) return vurFormatNumberEx(out, "%.8lG", v);
    return vurFormatNumber(out, v, static_cast<DWORD>(decimals));
}

// The rows must match the block's byte layout. The texts of 80, 128 and 128 bytes end at 336, and
// seven doubles follow up to 392, the memory size of this block.
const std::vector<Field> kEftem = {
    {0, Kind::Text, 300, 0, "", 80, 0},          {80, Kind::Text, 301, 0, "", 128, 0},
    {208, Kind::Text, 302, 0, "", 128, 0},       {336, Kind::Double, 303, 3, " kV", 0, 0},
    {344, Kind::Double, 304, 0, " x", 0, 0},     {352, Kind::Double, 305, 1, " \xC2\xB5m\xC2\xB2", 0, 0},
    {360, Kind::Double, 306, 1, " K", 0, 0},     {368, Kind::Double, 307, 2, " el/nm\xC2\xB2", 0, 0},
    {376, Kind::Double, 308, 2, " el/nm\xC2\xB2s", 0, 0}, {384, Kind::Double, 309, 2, " s", 0, 0}};
// Where a unit's micro sign is followed by "A", the literal is split in two, because A is a hex
// digit and would otherwise be read as part of the \xB5 escape. The last text begins at 306 and
// ends at 346, the block's memory size.
const std::vector<Field> kMicro = {
    {0, Kind::Text, 400, 0, "", 64, 0},             {64, Kind::Text, 401, 0, "", 64, 0},
    {128, Kind::Text, 402, 0, "", 64, 0},           {192, Kind::Double, 411, 2, " \xC2\xB5m", 0, 0},
    {200, Kind::Double, 412, 2, " mrad", 0, 0},     {208, Kind::Double, 413, 2, " \xC2\xB5m", 0, 0},
    {216, Kind::Double, 414, 2, " \xC2\xB5m", 0, 0}, {224, Kind::Double, 415, 2, " \xC2\xB5m", 0, 0},
    {232, Kind::Double, 420, 2, " eV", 0, 0},       {240, Kind::Double, 418, 2, " \xC2\xB5" "A", 0, 0},
    {248, Kind::Double, 419, 2, " \xC2\xB5m/eV", 0, 0}, {256, Kind::Double, 409, 1, " x", 0, 0},
    {264, Kind::Double, 416, 2, " nm", 0, 0},       {272, Kind::Double, 417, 2, " mm", 0, 0},
    {280, Kind::Double, 421, 2, "", 0, 0},          {288, Kind::Double, 410, 3, "", 0, 0},
    {296, Kind::Word, 403, 0, "", 0, 1260},         {298, Kind::Word, 404, 0, "", 0, 1262},
    {300, Kind::Word, 405, 0, "", 0, 1266},         {302, Kind::Word, 406, 0, "", 0, 1270},
    {304, Kind::Word, 407, 0, "", 0, 1268},         {306, Kind::Text, 408, 0, "", 40, 0}};
const std::vector<Field> kStage = {{0, Kind::Double, 500, 1, " nm", 0, 0},
                                   {8, Kind::Double, 501, 1, " nm", 0, 0},
                                   {16, Kind::Double, 502, 1, " nm", 0, 0},
                                   {24, Kind::Double, 503, 3, " \xC2\xB0", 0, 0},
                                   {32, Kind::Double, 504, 3, " \xC2\xB0", 0, 0}};

// The layout is packed: the text at 48 takes 10 bytes, so the next double begins at 58 and those
// after it stay off eight-byte boundaries. The last text, at 252, ends at 262, the block's memory
// size.
std::vector<Field> masFields() {
    std::vector<Field> f = {
        {0, Kind::Double, 600, 3, " kV", 0, 0},      {8, Kind::Double, 601, 2, " \xC2\xB5" "A", 0, 0},
        {16, Kind::Double, 602, 2, " nA", 0, 0},     {24, Kind::Double, 603, 2, " nm", 0, 0},
        {32, Kind::Double, 604, 3, " x (mm)", 0, 0}, {40, Kind::Double, 605, 2, " mRad", 0, 0},
        {48, Kind::Text, 606, 0, "", 10, 0},         {58, Kind::Double, 607, 2, " nm", 0, 0},
        {66, Kind::Double, 608, 3, " \xC2\xB0", 0, 0}, {74, Kind::Double, 609, 3, " \xC2\xB0", 0, 0},
        {82, Kind::Double, 610, 3, "", 0, 0},        {90, Kind::Double, 611, 3, "", 0, 0},
        {98, Kind::Double, 612, 3, "", 0, 0},        {106, Kind::Double, 613, 2, " ms", 0, 0},
        {114, Kind::Double, 614, 2, " ms", 0, 0},    {122, Kind::Double, 615, 2, " mR", 0, 0},
        {130, Kind::Text, 616, 0, "", 10, 0},        {140, Kind::Double, 617, 3, " \xC2\xB0", 0, 0},
        {148, Kind::Double, 618, 3, " \xC2\xB0", 0, 0}, {156, Kind::Double, 619, -1, " sR", 0, 0},
        {164, Kind::Double, 620, 3, " s", 0, 0},     {172, Kind::Double, 621, 3, " s", 0, 0},
        {252, Kind::Text, 631, 0, "", 10, 0}};
    // Nine doubles in a row, from offset 180 in control 622 to offset 244 in control 630. They end
    // at 252, where the last text of the list above begins.
    for (int i = 0; i < 9; ++i) f.push_back({180 + 8u * i, Kind::Double, 622 + i, -1, " cm", 0, 0});
    return f;
}

// Controls 2103 and 2114 to 2116 are left out because their texts depend on a level or a mode;
// CBlockPage::OnInitDialog fills them separately.
const std::vector<Field> kTad = {
    {956, Kind::Text, 2100, 0, "", 100, 0},    {756, Kind::Double, 2101, 1, " s", 0, 0},
    {752, Kind::Int, 2102, 0, "", 0, 0},       {764, Kind::Double, 2104, 8, " nA", 0, 0},
    {888, Kind::Double, 2105, 3, " keV", 0, 0}, {948, Kind::Double, 2106, 3, " mrad", 0, 0},
    {940, Kind::Double, 2107, 5, " mrad", 0, 0}, {932, Kind::Double, 2108, 5, " mm", 0, 0},
    {1064, Kind::Double, 2112, 5, " nm", 0, 0}, {1056, Kind::Double, 2113, 5, " nA", 0, 0},
    {788, Kind::Text, 2117, 0, "", 100, 0},    {908, Kind::Double, 2109, 5, " \xC2\xB5m", 0, 0},
    {916, Kind::Double, 2111, 5, " \xC2\xB5m", 0, 0}, {924, Kind::Double, 2110, 5, " \xC2\xB5m", 0, 0}};

BOOL CBlockPage::OnInitDialog() {
    CZylPropertyPage::OnInitDialog();
    // The field offsets are not checked against this size, so a field added to a table must end
    // within the block's memory size.
    std::vector<BYTE> block(vurInfoMemorySize(kind_), 0);
    const std::string name = vurInfoName(kind_);
    // Without the block the page still opens, with its controls as the template has them.
    if (!vurGetInfo(g_number, name.c_str(), block.data(), static_cast<DWORD>(block.size()))) return TRUE;
    for (const Field& f : fields_) {
        std::string text;
        switch (f.kind) {
        // strnlen stops at the field's length, so a text that fills its field with no terminator
        // does not run into the next field.
        case Kind::Text: text.assign(reinterpret_cast<const char*>(block.data() + f.offset), strnlen(reinterpret_cast<const char*>(block.data() + f.offset), f.length)); break;
        case Kind::Double: text = number(vurBlockDouble(block.data(), f.offset), f.decimals) + f.unit; break;
        case Kind::Word: {
            WORD w = 0;
            std::memcpy(&w, block.data() + f.offset, 2);
            // The stored word selects a module string: in control 403, with base 1260, the value 1
            // shows string 1261.
            text = vurString(f.strings + w);
            break;
        }
        case Kind::Int:
        case Kind::Dword: {
            int32_t v = 0;
            std::memcpy(&v, block.data() + f.offset, 4);
            text = std::to_string(v);
            break;
        }
        }
        SetDlgItemText(f.control, text.c_str());
    }
    // These texts depend on a level or a mode inside the block, which a table row cannot express.
    if (kind_ == SPCINFO_TAD) {
        int32_t level = 0;
        DWORD mode = 0;
        std::memcpy(&level, block.data() + 784, 4);
        std::memcpy(&mode, block.data() + 896, 4);
        // Level 0 shows string 3310 and level 2 string 3312, cut to 79 characters; a negative
        // level shows nothing.
        SetDlgItemText(2103, level < 0 ? "" : vurString(3310 + static_cast<UINT>(level)).substr(0, 79).c_str());
        // A mode other than 0, 1 or 2 leaves the control empty.
        SetDlgItemText(2116, mode == 0 ? vurLoadString(1266) : mode == 1 ? vurLoadString(1267) : mode == 2 ? vurLoadString(1272) : "");
        // The same double is a length in mm in mode 1 and a factor otherwise, so the unit here and
        // the caption in 2115 must switch together.
        SetDlgItemText(2114, (number(vurBlockDouble(block.data(), 900), 5) + (mode == 1 ? " mm" : " X")).c_str());
        SetDlgItemText(2115, vurLoadString(mode == 1 ? 3301 : 3300));
    }
    return TRUE;
}

// Splits the block at its line breaks and rebuilds each line with the key, a colon, a tab and the
// value, so that "Gain : 5" becomes "Gain:", a tab and "5".
BOOL CInfoMasOptPage::OnInitDialog() {
    CZylPropertyPage::OnInitDialog();
    // One byte more than is read: the last stays zero and ends the text even when the block fills
    // all 200 bytes.
    char block[201] = "";
    if (!vurGetInfo(g_number, vurInfoName(SPCINFO_MASOPT).c_str(), block, 200)) return TRUE;
    std::string shown, all(block);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find("\r\n", at);
        // A last line without a line break runs to the end of the text; the step by two below then
        // passes the end and stops the loop.
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(at, end - at);
        const size_t colon = line.find(':');
        // The first colon divides the line, so "Time: 12:30" keeps "12:30" as its value. A line
        // without a colon becomes a key with an empty value.
        std::string key = line.substr(0, colon), value = colon == std::string::npos ? "" : line.substr(colon + 1);
        auto trim = [](std::string s) {
            while (!s.empty() && s.back() == ' ') s.pop_back();
            while (!s.empty() && s.front() == ' ') s.erase(0, 1);
            return s;
        };
        if (!shown.empty()) shown += "\r\n";
        shown += trim(key) + ":\t" + trim(value);
        at = end + 2;
    }
    SetDlgItemText(700, shown.c_str());
    return TRUE;
}

// Fills the page from the slot's header. With no slot the page opens unfilled.
BOOL CInfoPage::OnInitDialog() {
    CZylPropertyPage::OnInitDialog();
    const tagSPCSLOT* s = vurSlot(static_cast<WORD>(g_number - 1));
    if (!s) return TRUE;
    const tagSPCHEADER& h = s->header;
    char part[40];
    SetDlgItemText(100, h.title);
    vurGetDateTimeText(g_number, part, SPC_DATE, 1);
    SetDlgItemText(108, part);
    vurGetDateTimeText(g_number, part, SPC_DATE, 2);
    SetDlgItemText(119, part);
    SetDlgItemText(109, h.text);
    SetDlgItemText(110, s->comment);
    SetDlgItemText(117, h.further1);
    SetDlgItemText(118, h.further2);
    SetDlgItemText(115, h.xUnit);
    SetDlgItemText(116, h.yUnit);
    const double numbers[4] = {h.xStart, h.xEnd, h.xStep, h.xSpan};
    // A set xDomain marks reciprocal units: with "nm" in the header the numbers are labelled
    // "1/nm".
    const std::string unit = (s->xDomain ? "1/" : "") + std::string(h.xUnit);
    // Start, end, step and span go to controls 101 to 104, each with its unit ten ids higher.
    for (int i = 0; i < 4; ++i) {
        vurSetDlgItemNumber(m_hWnd, 101 + i, numbers[i], 3);
        SetDlgItemText(111 + i, unit.c_str());
    }
    SetDlgItemInt(105, h.channels, FALSE);
    SetDlgItemText(106, h.readoutKey);
    char version[32];
    // The top byte, the next byte and the low 16 bits are shown apart: 0x01020003 reads
    // "1.02.003".
    std::snprintf(version, sizeof version, "%u.%02u.%03u", h.creatorVersion >> 24, (h.creatorVersion >> 16) & 0xFF,
                  h.creatorVersion & 0xFFFF);
    SetDlgItemText(107, version);
    // The edits are made read only rather than disabled, so their texts can still be selected and
    // copied. Under locked settings vurShowInfoSheet has set the protection beforehand, and this
    // test finds it.
    if (vurIsProtected(g_number))
        for (int id : {100, 108, 119, 109, 110, 117, 118, 115, 116}) ::SendDlgItemMessage(m_hWnd, id, EM_SETREADONLY, TRUE, 0);
    return TRUE;
}

// Follows typing in two edits: the unit in 115 is repeated beside the four numbers, and the title
// in 100 decides whether OK can be pressed. The slot itself is not changed until OnOK.
BOOL CInfoPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE) {
        char text[SPC_TEXT] = "";
        if (LOWORD(wParam) == 115) {
            ::GetDlgItemText(m_hWnd, 115, text, sizeof text);
            const tagSPCSLOT* s = vurSlot(static_cast<WORD>(g_number - 1));
            const std::string unit = (s && s->xDomain ? "1/" : "") + std::string(text);
            for (int i = 0; i < 4; ++i) SetDlgItemText(111 + i, unit.c_str());
        } else if (LOWORD(wParam) == 100 && m_pSheet) {
            ::GetDlgItemText(m_hWnd, 100, text, sizeof text);
            // The OK button belongs to the sheet and not to the page, so it is looked up through
            // m_pSheet; a blank title disables it.
            if (HWND ok = ::GetDlgItem(m_pSheet->m_hWnd, IDOK)) ::EnableWindow(ok, !vurIsBlank(text));
        }
    }
    return CZylPropertyPage::OnCommand(wParam, lParam);
}

// Writes the edited texts back to the slot, one by one, and marks the slot modified when a text
// really differs.
void CInfoPage::OnOK() {
    CZylPropertyPage::OnOK();
    tagSPCSLOT* s = vurSlot(static_cast<WORD>(g_number - 1));
    // This also covers locked settings, where the protection holds while the sheet is open: OK
    // then closes the sheet and changes nothing.
    if (!s || vurIsProtected(g_number)) return;
    tagSPCHEADER& h = s->header;
    struct {
        int control;
        char* field;
        size_t size;
    } edits[] = {{100, h.title, SPC_TITLE},    {109, h.text, SPC_TEXT},       {110, s->comment, SPC_COMMENT},
                 {117, h.further1, SPC_FURTHER}, {118, h.further2, SPC_FURTHER}, {115, h.xUnit, SPC_UNIT},
                 {116, h.yUnit, SPC_UNIT}};
    bool titleChanged = false;
    for (const auto& e : edits) {
        char text[SPC_TEXT + 1] = "";
        ::GetDlgItemText(m_hWnd, e.control, text, sizeof text);
        char cut[SPC_TEXT + 1];
        // The text is cut to the field's size before it is compared, so an entry that differs just
        // in the part that would be cut off counts as unchanged.
        vurCopyText(cut, e.size, text);
        if (std::strcmp(cut, e.field) == 0) continue;
        vurCopyText(e.field, e.size, cut);
        s->modified = 1;
        titleChanged = titleChanged || e.control == 100;
    }
    // The title is also shown outside the slot, so a new one must be passed on to the graph item
    // and, for the active spectrum, to the frame.
    if (titleChanged) {
        tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(g_number), TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(h.title), 0);
        vurRefreshItem(g_number);
        // vurActiveIndex counts from 0 and g_number from 1.
        if (g_number == vurActiveIndex() + 1) {
            if (CDocument* doc = spectra::module().document) doc->SetTitle(vurFormatFrameTitle(h.title, g_number));
        }
    }
    // Sent even when nothing was edited, since the flag may still be set from an earlier change.
    tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(g_number), TBPROP_FLAG, s->modified, 1);
}

// The module's own factories: one page each, kept between the two calls.
template <class Page>
BOOL factory(Page*& page, std::function<Page*()> make, CPropertySheet* sheet, BOOL create) {
    if (create) {
        {
            // The inner block ends the resource scope as soon as the page is made, before the
            // sheet receives it.
            spectra::ResourceScope resources;
            // The page pointer is a reference to a global, so a page must be removed before the
            // next one is created through the same pointer; otherwise the first would be lost.
            page = make();
        }
        sheet->AddPage(page);
        return TRUE;
    }
    if (page) {
        // The sheet holds a pointer to the page, so the page leaves the sheet before it is
        // deleted. Clearing the pointer makes a repeated removal do nothing.
        sheet->RemovePage(page);
        delete page;
        page = nullptr;
    }
    return TRUE;
}

// Entries 0 to 3 belong to the first four block kinds and entry 4 to SPCINFO_TAD, so the index is
// not the kind's offset throughout. The options page has a class of its own and therefore its own
// pointer.
CBlockPage* g_pages[5] = {};
CInfoMasOptPage* g_optPage = nullptr;

BOOL eftemPage(CPropertySheet* s, BOOL c) { return factory<CBlockPage>(g_pages[0], [] { return new CBlockPage(10003, 31046, SPCINFO_EFTEM, kEftem); }, s, c); }
BOOL microPage(CPropertySheet* s, BOOL c) { return factory<CBlockPage>(g_pages[1], [] { return new CBlockPage(10004, 31047, SPCINFO_MICRO, kMicro); }, s, c); }
BOOL stagePage(CPropertySheet* s, BOOL c) { return factory<CBlockPage>(g_pages[2], [] { return new CBlockPage(10005, 31048, SPCINFO_STAGE, kStage); }, s, c); }
BOOL masPage(CPropertySheet* s, BOOL c) { return factory<CBlockPage>(g_pages[3], [] { return new CBlockPage(10006, 31049, SPCINFO_MAS, masFields()); }, s, c); }
BOOL optPage(CPropertySheet* s, BOOL c) { return factory<CInfoMasOptPage>(g_optPage, [] { return new CInfoMasOptPage; }, s, c); }
BOOL tadPage(CPropertySheet* s, BOOL c) { return factory<CBlockPage>(g_pages[4], [] { return new CBlockPage(10034, 31079, SPCINFO_TAD, kTad); }, s, c); }

// Entry i is registered under the name of block SPCINFO_EFTEM + i, so the order must follow the
// ids; a swapped pair would show each page for the other's block.
constexpr VURINFOPAGEPROC kBuiltIn[6] = {&eftemPage, &microPage, &stagePage, &masPage, &optPage, &tadPage};

// The callbacks whose block the spectrum holds, in registration order.
std::vector<VURINFOPAGEPROC> pagesFor(WORD number) {
    std::vector<VURINFOPAGEPROC> out;
    if (!g_registry) return out;
    for (const Registration& r : *g_registry)
        if (vurGetInfoSize(number, r.name) > 0) out.push_back(r.callback);
    return out;
}

}  // namespace spectra_info_sheet

void vurInfoPagesInit() { spectra_info_sheet::g_registry = new std::vector<spectra_info_sheet::Registration>; }

// Clearing the pointer after the deletion lets later register and unregister calls answer FALSE
// instead of touching freed memory.
void vurInfoPagesExit() {
    delete spectra_info_sheet::g_registry;
    spectra_info_sheet::g_registry = nullptr;
}

BOOL vurRegisterInfoPage(const char* blockName, VURINFOPAGEPROC callback) {
    auto* registry = spectra_info_sheet::g_registry;
    if (!registry || !blockName || !callback) return FALSE;
    spectra_info_sheet::Registration r{};
    // The names are compared after this copy, so two long names that agree in the part kept count
    // as the same name.
    vurCopyText(r.name, 31, blockName);
    for (const auto& existing : *registry)
        if (std::strcmp(existing.name, r.name) == 0) return FALSE;
    // Reached when the name is free; a taken name keeps its first callback and the new caller gets
    // FALSE.
    r.callback = callback;
    registry->push_back(r);
    return TRUE;
}

BOOL vurUnregisterInfoPage(const char* blockName) {
    auto* registry = spectra_info_sheet::g_registry;
    if (!registry || !blockName) return FALSE;
    for (auto it = registry->begin(); it != registry->end(); ++it)
        if (std::strncmp(it->name, blockName, 30) == 0 && std::strlen(blockName) <= 30) {
            // The erase invalidates the iterator, so the function returns at once; a name can
            // stand in the registry just once.
            registry->erase(it);
            return TRUE;
        }
    return FALSE;
}

// Page callbacks are given the sheet and a flag but no spectrum number, and can ask for it here.
// Outside the sheet the answer is 0.
DWORD vurGetSpectrumForInfo(void) { return spectra_info_sheet::g_number; }

// Answers the dialog's result, or 0 when the spectrum is refused. What is set up before the dialog
// (protection, g_number, registrations, pages) is undone after it, whether the user chose OK or
// Cancel.
INT_PTR vurShowInfoSheet(WORD number) {
    namespace sis = spectra_info_sheet;
    if (number == 0) number = tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT);
    if (!vurCheckSourceSlot(number, false, false)) return 0;
    const bool lockProtection = appGetProp(APPPROP_LOCKED_SETTINGS) != 0;
    // Read before the protection is forced on below, because this is the value put back at the
    // end.
    const DWORD protection = vurIsProtected(number);
    if (lockProtection) {
        const DWORD one = 1;
        vurSetProp(number, SPCPROP_PROTECTION, &one);
        vurRefreshItem(number);
    }
    sis::g_number = number;
    spectra::ResourceScope resources;
    bool registered[6] = {};
    // The results are kept because a name may already be registered by another module. That
    // registration then stays in force, and the cleanup must not remove it.
    for (UINT i = 0; i < 6; ++i)
        registered[i] = vurRegisterInfoPage(vurInfoName(SPCINFO_EFTEM + i).c_str(), sis::kBuiltIn[i]) != FALSE;
    INT_PTR result = IDCANCEL;
    {
        CZylPropertySheet sheet(vurLoadString(1007), nullptr, 0);
        sis::CInfoPage general;
        sheet.AddPage(&general);
        // Taken once and used for both rounds of calls, so each callback that added a page is also
        // asked to remove it, even if the registry changes while the sheet is open.
        const std::vector<VURINFOPAGEPROC> callbacks = sis::pagesFor(number);
        for (VURINFOPAGEPROC callback : callbacks) callback(&sheet, TRUE);
        tagMHOPTIONSHEET hook{&sheet, nullptr, OPTIONSHEET_PROPERTIES, OPTIONSHEET_OPEN, number};
        // A hook that answers FALSE keeps the dialog from opening. The result stays IDCANCEL, and
        // the close phase and the removal of pages still run.
        if (menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&hook))) result = sheet.DoModal();
        hook.nPhase = OPTIONSHEET_CLOSE;
        menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&hook));
        // Must happen while the sheet still exists, since the callbacks take their pages out of
        // it.
        for (VURINFOPAGEPROC callback : callbacks) callback(&sheet, FALSE);
    }
    for (UINT i = 0; i < 6; ++i)
        if (registered[i]) vurUnregisterInfoPage(vurInfoName(SPCINFO_EFTEM + i).c_str());
    // The slot is looked up again, as the dialog and the hooks have run since the first check.
    const tagSPCSLOT* s = vurSlot(static_cast<WORD>(number - 1));
    if (result == IDOK && s && s->modified) vurInvalidateGraph(16);
    sis::g_number = 0;
    if (lockProtection) {
        // Restores the protection found at the start, which may itself have been set.
        vurSetProp(number, SPCPROP_PROTECTION, &protection);
        vurRefreshItem(number);
    }
    return result;
}

// Answers a state query without side effects, or else runs the command. From the tracked context
// menu the item under the pointer counts, otherwise the current spectrum.
LRESULT vurCmdInformation(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) {
        if ((command->nFlags & HOSACMD_CONTEXTMENU) && HOSAGetTrackMenuType() == 0x1484) {
            const ULONGLONG point = tbGetTrackingPoint();
            // All bits set means that there is no tracking point; the item test is then skipped
            // and the general tests below decide.
            if (point != 0xFFFFFFFFFFFFFFFFull) {
                // The low half is x and the high half y: 0x0000006400000032 gives x 50 and y 100.
                POINT p{static_cast<LONG>(static_cast<DWORD>(point)), static_cast<LONG>(point >> 32)};
                // The point is turned into screen coordinates when there is a tracking window,
                // before the item under it is sought.
                if (HWND w = tbGetTrackingWnd()) ::ClientToScreen(w, &p);
                const WORD item = tbGetFBFromPoint(0xFF, p.x, p.y);
                if (item == 0xFFFF || !vurCheckSourceSlot(item, false, false)) return HOSASTATE_DISABLED;
            }
        }
        if (!vurCheckSourceSlot(tbGetItem(TBTYPE_GRAPH, TBROLE_CURRENT), false, false) &&
            !vurCheckSourceSlot(0, false, false))
            return HOSASTATE_DISABLED;
        if ((command->nFlags & 0x8) && docGetActiveType() != DOCTYPE_SPECTRUM) return HOSASTATE_DISABLED;
        return HOSASTATE_ENABLED;
    }
    if ((command->nFlags & HOSACMD_CONTEXTMENU) && HOSAGetTrackMenuType() == 0x1484) {
        const LONG_PTR answer = tbShowInfoItem(0xFF);
        if (answer == 1) recMarkAsRecorded(TRUE);
        tbClearTracking();
        return answer;
    }
    menuSetRepeatID(7516);
    tbClearTracking();
    // Cancel gives IDCANCEL, which is not zero, so a cancelled sheet also answers 1; a refused
    // spectrum answers 0.
    return vurShowInfoSheet(0) ? 1 : 0;
}
