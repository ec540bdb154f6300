/*
 * Fills value records from the selected components or from a property set, builds the pages on
 * those records, and turns the user's changes into a command. The values have to be gathered
 * before CreatePages runs, since it makes the report's own pages only for records that exist. OK
 * and Apply first pass through OnCommand, which can refuse them. Then applyPages collects the
 * pages' commands in m_commands, joins them into one macro and hands it to the controller, the
 * model or the property set. One SheetMemory outlives the sheets and carries the start page and
 * window position to the next one.
 */
#include "component_sheet.h"

#include "auto_text.h"
#include "auto_text_page.h"
#include "diagram_component.h"
#include "field_component.h"
#include "font_page.h"
#include "graph_component.h"
#include "image_component.h"
#include "image_frame.h"
#include "image_opt_page.h"
#include "line_comp_page.h"
#include "line_component.h"
#include "record_component.h"
#include "report_accessors.h"
#include "report_comp_pages.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_variables.h"
#include "table_component.h"
#include "text_component.h"

#include <afx/frame.h>
#include <drawkit/property_command.h>
#include <zylutil/dialog_store.h>
#include <zylutil/property_sheets.h>
#include <zylutil/system.h>

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CZylCompPropSheet, CODCompPropSheet)

namespace {

constexpr int kErrorNoImageFile = 1073;

// What the sheets remember for the whole module run: the page shown when a
// sheet was closed with OK, by the class of its first component; for
// records also the sheet's page count; where the sheet window was.
enum ClassSlot {
    kKitLine, kKitPolygon, kKitRectangle, kKitClosedCurve, kKitCurve, kKitEllipse, kImagePart, kRecord, kField,
    kTable, kDiagram, kGraph, kAutoText, kKitText, kSlotCount
};

// In pages and recordPageCount, -1 means nothing is remembered yet; ChooseStartPage relies on it
// to tell this from page 0.
struct SheetMemory {
    int pages[kSlotCount];
    int recordPageCount = -1;
    tagDLGPOS position{FALSE, {0, 0}};
    SheetMemory() {
        for (int& page : pages) page = -1;
    }
};

// The function's static is created on first use and shared by every sheet, so a change made here
// by one sheet is seen by the next.
SheetMemory& memory() {
    static SheetMemory remembered;
    return remembered;
}

// The slot of the component's class, the most derived class tested first;
// -1 for classes that remember nothing.
int slotOf(const CODComponent* c) {
    if (!c) return -1;
    // dynamic_cast also accepts derived classes, so a base class moved up this list would take the
    // slot of any class derived from it.
    if (dynamic_cast<const CZylReportAutoText*>(c)) return kAutoText;
    if (dynamic_cast<const CZylReportField*>(c)) return kField;
    if (dynamic_cast<const CZylReportRecord*>(c)) return kRecord;
    if (dynamic_cast<const CZylReportTableComponent*>(c)) return kTable;
    if (dynamic_cast<const CZylReportDiagramComponent*>(c)) return kDiagram;
    if (dynamic_cast<const CZylReportSpectraComponent*>(c)) return kGraph;
    if (dynamic_cast<const CZylReportImageComponent*>(c)) return kImagePart;
    if (dynamic_cast<const CODTextComponent*>(c)) return kKitText;
    if (dynamic_cast<const CODClosedCurveComponent*>(c)) return kKitClosedCurve;
    if (dynamic_cast<const CODCurveComponent*>(c)) return kKitCurve;
    if (dynamic_cast<const CODPolygonComponent*>(c)) return kKitPolygon;
    if (dynamic_cast<const CODLineComponent*>(c)) return kKitLine;
    if (dynamic_cast<const CODEllipseComponent*>(c)) return kKitEllipse;
    if (dynamic_cast<const CODRectComponent*>(c)) return kKitRectangle;
    return -1;
}

// Help topics of the kit's page kinds, in the order of GetKitPageSlot.
constexpr DWORD kFirstPageHelpTopic = 44126;
constexpr int kHelpKind = 1;

// Used both to read the fonts and, in applyFont, to pick the components to change, so the font
// page alters the same kind of components whose values it shows.
BOOL carriesFont(const CODComponent& c) {
    return c.GetProperty(OD_PROP_FONT) || dynamic_cast<const CODTextComponent*>(&c);
}

// The style code of a font; -1 when its weight and slant give none.
int styleCode(const CODFontProperties& font) {
    // Only a weight of exactly FW_BOLD (700) counts as bold. An upright 600 gives -1, while an
    // italic 600 gives the italic code, because the weight is not looked at again.
    if (font.m_weight == FW_BOLD) return font.m_italic ? kRepStyleBoldItalic : kRepStyleBold;
    if (font.m_italic) return kRepStyleItalic;
    return font.m_weight == FW_NORMAL ? kRepStyleRegular : -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CZylCompPropSheet, CODCompPropSheet)
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_WM_HELPINFO()
    ON_COMMAND(ID_HELP, &CZylCompPropSheet::OnHelp)
END_MESSAGE_MAP()

CZylCompPropSheet::CZylCompPropSheet(CODComponentSet* selection, CODViewport* viewport, LPCSTR caption,
                                     DWORD pageMask, CWnd* parent, UINT firstPage, CZylReportModel* model,
                                     CZylReportController* controller)
    : CODCompPropSheet(selection, viewport, caption, pageMask, parent, firstPage, model),
      m_controller(controller) {}

CZylCompPropSheet::~CZylCompPropSheet() = default;

// Takes ownership of the command. Null is accepted and dropped, so a page without changes can pass
// its result straight on.
void CZylCompPropSheet::AddCommand(CODCommand* command) {
    if (command) m_commands.emplace_back(command);
}

// Takes ownership like AddCommand. The position is clamped to the list: with three commands, 9
// appends at 3 and -1 inserts at 0.
void CZylCompPropSheet::InsertCommand(int position, CODCommand* command) {
    if (!command) return;
    position = std::clamp(position, 0, int(m_commands.size()));
    m_commands.emplace(m_commands.begin() + position, command);
}

INT_PTR CZylCompPropSheet::DoModal() {
    // Without this flag the property sheet shows no Help button; help is still reached through the
    // ID_HELP command and F1 in the message map.
    m_dwFlags &= ~PSH_HASHELP;
    return CODCompPropSheet::DoModal();
}

// ---- building the pages ----

void CZylCompPropSheet::InitPagesFromSelection(DWORD pageMask) {
    if (!m_selection) return;
    for (int i = 0; i < m_selection->GetSize(); ++i) {
        CODComponent* c = m_selection->GetAt(i);
        if (ExcludeIfLocked(c)) continue;
        // In-place editing of this very text ends before its values are read below.
        if (m_controller && m_controller->GetEditedText() == c) m_controller->EndTextEdit(0, 0, 0);
        if (pageMask & OD_PAGE_GENERAL) {
            // Noted before AddGeneralValues, because the record exists afterwards. So only the
            // component that starts the general record supplies the image file, and addImageFile
            // finds the record it writes to.
            const bool first = !m_generalRecord;
            AddGeneralValues(repComponentName(c), repComponentType(c));
            if (first) addImageFile(imageFrameOf(c));
        }
        // The general and edit values come from the selected component itself; the values below
        // come from each component of its collected tree, so a group contributes the fonts, lines
        // and fills of its parts.
        if (pageMask & OD_PAGE_EDIT) AddEditValues(*c);
        CODComponentSet tree;
        CollectTree(c, tree);
        for (int k = 0; k < tree.GetSize(); ++k) {
            const CODComponent& t = *tree.GetAt(k);
            AddTextAndOrientation(t, pageMask);
            if (pageMask & OD_PAGE_IMAGE_COLOURS) AddImageColours(t);
            if ((pageMask & OD_PAGE_FONT) && carriesFont(t)) addFontValues(t.GetFontProperties());
            if ((pageMask & OD_PAGE_LINE) && HasLine(t)) {
                AddLineValues(t);
                CODLineRecord& line = *m_lineRecord;
                const auto* reportLine = dynamic_cast<const CZylReportLineComponent*>(&t);
                // Arrow heads are read only from report lines. A component of another class
                // switches the arrows off in the record and sets both to 0.
                if (line.arrowsApply && reportLine) {
                    line.startArrow = reportLine->GetStartArrow();
                    line.endArrow = reportLine->GetEndArrow();
                } else {
                    line.arrowsApply = FALSE;
                    line.startArrow = line.endArrow = 0;
                }
            }
            if ((pageMask & OD_PAGE_FILL) && HasFill(t)) AddFillValues(t);
        }
    }
    // Comes after the loop so that the pages are built on records that already cover the whole
    // selection.
    CreatePages();
}

// Has to be called before InitPagesFromProperties, which copies these members into the general
// record.
void CZylCompPropSheet::SetGeneralValues(const CString& name, const CString& type, COLORREF colour1,
                                         COLORREF colour2) {
    m_name = name;
    m_type = type;
    m_imageColours[0] = colour1;
    m_imageColours[1] = colour2;
}

void CZylCompPropSheet::InitPagesFromProperties(const CODPropertyContainer& properties, DWORD pageMask) {
    if (pageMask & OD_PAGE_GENERAL) {
        AddGeneralValues(m_name, m_type);
        // The image colours are part of the general record, so this bit has an effect here only
        // together with OD_PAGE_GENERAL. A property set holds a single value for each colour,
        // hence both count as the same throughout.
        if (pageMask & OD_PAGE_IMAGE_COLOURS) {
            CODGeneralRecord& r = *m_generalRecord;
            r.imageColours[0] = m_imageColours[0];
            r.imageColours[1] = m_imageColours[1];
            r.hasImageColours = TRUE;
            r.colourSame[0] = r.colourSame[1] = TRUE;
        }
    }
    // The font record is filled before the kit's version runs, since CreatePages makes a font page
    // only when that record is there.
    if (pageMask & OD_PAGE_FONT)
        if (const auto* font = dynamic_cast<const CODFontProperties*>(properties.GetProperty(OD_PROP_FONT)))
            addFontValues(*font);
    CODCompPropSheet::InitPagesFromProperties(properties, pageMask);
}

// Each page gets a plain pointer to its record while the sheet keeps ownership, so a record must
// not be replaced while its page is in use. The tests on the page pointers keep a repeated call
// from building a page twice.
void CZylCompPropSheet::CreatePages() {
    if (m_generalRecord && !m_generalPage) m_generalPage = std::make_unique<CZylGeneralCompPP>(m_generalRecord.get());
    if (m_lineRecord && !m_linePage) m_linePage = std::make_unique<CZylLineCompPP>(m_lineRecord.get());
    if (m_fillRecord && !m_fillPage) m_fillPage = std::make_unique<CZylFillCompPP>(m_fillRecord.get());
    if (m_fontRecord && !m_fontPage)
        m_fontPage = std::make_unique<CZylReportFontCompPP>(TRUETYPE_FONTTYPE, m_fontRecord.get());
    CODCompPropSheet::CreatePages();  // the kit's own pages for the rest
}

// The first font supplies the values and later fonts only clear the flags of values that differ.
// With sizes 10, 10 and 12 the record keeps size 10 but sizeSet becomes 0, and no later font can
// set it again.
void CZylCompPropSheet::addFontValues(const CODFontProperties& font) {
    const int style = styleCode(font);
    if (!m_fontRecord) {
        m_fontRecord = std::make_unique<tagREPFONTSETTINGS>();
        tagREPFONTSETTINGS& r = *m_fontRecord;
        r.valid = IsModelEditable();
        r.face = font.m_faceName;
        r.size = font.m_pointSize;
        // An unknown style is stored as regular so that the record holds a usable code, while
        // styleSet marks it as undetermined.
        r.style = style < 0 ? kRepStyleRegular : style;
        r.underline = font.m_underline;
        r.colour = font.m_color;
        r.faceSet = r.sizeSet = r.strikeOutSet = r.underlineSet = r.colourSet = 1;
        r.styleSet = style >= 0;
        return;
    }
    tagREPFONTSETTINGS& r = *m_fontRecord;
    if (font.m_faceName != r.face) r.faceSet = 0;
    if (font.m_pointSize != r.size) r.sizeSet = 0;
    if (style != r.style) r.styleSet = 0;
    // Both sides are negated so that any two non-zero values count as equal: 1 and 2 both mean
    // underlined.
    if (!font.m_underline != !r.underline) r.underlineSet = 0;
    if (font.m_color != r.colour) r.colourSet = 0;
}

CZylReportImage* CZylCompPropSheet::imageFrameOf(CODComponent* component) const {
    if (auto* frame = dynamic_cast<CZylReportImage*>(component)) return frame;
    // Finds only pages already in the sheet, so the image page of a record has to be added before
    // the pages are filled from the selection. The first image page found decides, even if its
    // frame is null.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* imagePage = dynamic_cast<CImageOptPage*>(GetPage(i))) return imagePage->GetImageFrame();
    return nullptr;
}

void CZylCompPropSheet::addImageFile(CZylReportImage* frame) {
    CZylReportImageComponent* picture = frame ? frame->GetPicture() : nullptr;
    auto* model = dynamic_cast<CZylReportModel*>(m_model);
    HGLOBAL block = nullptr;
    // Each of these cases leaves the general record without an image file and is not reported as
    // an error.
    if (!picture || !model || picture->GetDIB(&block) != 0 || !block) return;
    std::string path;
    try {
        if (model->GetDatabase().GetImageFile(&path, picture->GetImage(FALSE), 0) != 0) return;
    } catch (CException* e) {
        // The silent bit is masked off before the comparison, so the error is recognised with or
        // without it. This one means there is no file to show; any other is thrown on undeleted to
        // the caller, whereas the one handled here must be deleted.
        if ((repErrorNumber(e) & ~kReportErrorSilent) != kErrorNoImageFile) throw;
        e->Delete();
        return;
    }
    CODGeneralRecord& r = *m_generalRecord;
    r.hasImageFile = TRUE;
    r.imageFile = path.c_str();
    // Without a current document the folder test gets an empty report path.
    const CZylReportDoc* doc = repGetCurrentDoc(TRUE);
    r.outsideReportFolder = repImageOutsideReportFolder(doc ? doc->GetPathName() : CString(), r.imageFile);
    r.fileExists = sysExistsFile(path.c_str(), 0);
}

int CZylCompPropSheet::ChooseStartPage() {
    const int slot = m_selection ? slotOf(m_selection->GetAt(0)) : -1;
    if (slot < 0) return -1;
    int index = memory().pages[slot];
    if (index >= 0 && slot == kRecord) {
        // The index moves by one step, whatever the difference in page counts. Index 3 remembered
        // with 5 pages becomes 4 when there are 6 pages and 2 when there are 4; index 0 with fewer
        // pages becomes -1, which means no start page.
        if (GetPageCount() > memory().recordPageCount) ++index;
        else if (GetPageCount() < memory().recordPageCount) --index;
    }
    // A text opens on its text page until a page is remembered for texts.
    if (index < 0 && slot == kKitText && m_textPage) memory().pages[slot] = index = GetPageIndex(m_textPage.get());
    // The page may have been remembered by a sheet with more pages: index 4 in a sheet of three
    // pages gives -1 instead of an invalid index.
    return index >= 0 && index < GetPageCount() ? index : -1;
}

// Called for OK only, so Apply and Cancel leave the remembered page alone. The page count is
// stored with a record's index because ChooseStartPage needs both to shift it.
void CZylCompPropSheet::rememberPage() const {
    const int slot = m_selection ? slotOf(m_selection->GetAt(0)) : -1;
    if (slot < 0) return;
    memory().pages[slot] = GetActiveIndex();
    if (slot == kRecord) memory().recordPageCount = GetPageCount();
}

// ---- the buttons ----

BOOL CZylCompPropSheet::ValidatePages() {
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CZylValidatingPage*>(GetPage(i))) return page->ValidateInput(TRUE);
    return TRUE;
}

BOOL CZylCompPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // BN_CLICKED is 0, which also matches a menu command. An accelerator has 1 in the high word
    // but no control handle, so the test of lParam catches it.
    const bool button = HIWORD(wParam) == BN_CLICKED || lParam == 0;
    // Input a page refuses keeps the sheet open on that page's message.
    if (button && (id == IDOK || id == ID_APPLY_NOW) && !ValidatePages()) return TRUE;
    return CODCompPropSheet::OnCommand(wParam, lParam);
}

void CZylCompPropSheet::OnSheetOK() {
    try {
        // Comes first so that the page is remembered even when applying the changes throws.
        rememberPage();
        applyPages();
        // Must follow applyPages, because it reads the text from the component after the changes
        // have run.
        storeVariableText();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylCompPropSheet::OnSheetApply() {
    m_applied = TRUE;
    try {
        applyPages();
        // A sheet on a property set has no components to update, so this is done only for a
        // selection.
        if (m_model && !m_propertySet) m_model->UpdateComponents(GetEditedComponents());
    } catch (CException* e) {
        repReportException(e);
    }
}

BOOL CZylCompPropSheet::applyPages() {
    GatherKitChanges();
    // The kit pages' changes, gathered just before, form the start of the macro and therefore
    // precede everything in m_commands. The pointer is null when there are none.
    std::unique_ptr<CODMacroCommand> macro(ReleasePendingCommand());
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        // A page's window is created only when the page is first shown. Without one there are no
        // controls to read and nothing the user could have changed.
        if (!page->m_hWnd) continue;
        if (auto* commandPage = dynamic_cast<CZylCommandPage*>(page)) AddCommand(commandPage->CreateCommand());
        else if (auto* autoText = dynamic_cast<CAutoTextPropertyPage*>(page)) autoText->ApplyToSelection();
        else if (page == m_fontPage.get() && m_fontRecord) applyFont();
        else if (page == m_linePage.get() && m_lineRecord)
            AddCommand(static_cast<CZylLineCompPP*>(page)->CreateArrowCommand(m_model, GetEditedComponents()));
    }
    if (m_commands.empty() && !macro) return FALSE;
    if (!macro) macro = std::make_unique<CODMacroCommand>(m_model);
    // Each command passes to the macro by release, which leaves empty pointers in the list;
    // clearing it keeps a later Apply from adding them again.
    for (std::unique_ptr<CODCommand>& command : m_commands) macro->AddCommand(command.release());
    m_commands.clear();
    if (m_propertySet) {
        ApplyToPropertySet(macro.release());
        return TRUE;
    }
    CODCommand* run = macro.release();
    const BOOL ran = m_controller ? m_controller->ExecuteCommand(run) != nullptr : m_model->ExecuteCommand(run);
    // The command was released before the call. After a failure it is deleted here only if the
    // model was asked directly, not when the controller was.
    if (!ran && !m_controller) delete run;
    return ran;
}

void CZylCompPropSheet::applyFont() {
    auto* page = static_cast<CZylReportFontCompPP*>(m_fontPage.get());
    tagREPFONTSETTINGS changes;
    page->GetFontChanges(&changes);
    // Both flags must hold: the page has to report valid changes, and the model must have been
    // editable when the record was filled.
    if (!changes.valid || !m_fontRecord->valid) return;
    // The changes are captured by value because the command keeps this function and can call it
    // after applyFont has returned. Only fields whose flag is set are written, so changing just
    // the size of a mixed selection leaves each component its own face and colour.
    auto change = [changes](CODProperty& record) {
        auto& font = static_cast<CODFontProperties&>(record);
        if (changes.faceSet) font.m_faceName = changes.face;
        if (changes.sizeSet) font.m_pointSize = changes.size;
        if (changes.styleSet) {
            // The style code is read as bits, so the bold italic code has to contain both the bold
            // and the italic bit. Any style without the bold bit resets the weight to FW_NORMAL.
            font.m_weight = (changes.style & kRepStyleBold) ? FW_BOLD : FW_NORMAL;
            font.m_italic = (changes.style & kRepStyleItalic) != 0;
        }
        if (changes.underlineSet) font.m_underline = changes.underline;
        if (changes.colourSet) font.m_color = changes.colour;
    };
    auto* command = new CODPropertyCommand(m_model, std::make_unique<CODFontProperties>(), change);
    command->GetComponents() = TreeComponents(&carriesFont);
    // Position 0 puts the font change ahead of commands already listed by other pages, so theirs
    // run after it.
    InsertCommand(0, command);
}

// Looks only at the first selected component; if that is not a variable text, nothing is stored,
// whatever else is selected. The variables are updated after the new value has been set.
void CZylCompPropSheet::storeVariableText() const {
    const CODComponent* first = m_selection ? m_selection->GetAt(0) : nullptr;
    const auto* text = dynamic_cast<const CODTextComponent*>(first);
    if (!text || !repIsVariableText(text)) return;
    repSetVariableText(repGetVariableName(text), text->GetText());
    repUpdateVariables();
}

// ---- the window ----

void CZylCompPropSheet::OnShowWindow(BOOL show, UINT status) {
    if (show) dlgRestorePos(m_hWnd, &memory().position);
    CODCompPropSheet::OnShowWindow(show, status);
}

// The topics are consecutive: slot 0 gives 44126 and slot 3 gives 44129. A negative slot gives 0,
// which OnHelp takes as nothing to show.
DWORD CZylCompPropSheet::GetHelpTopic() const {
    const int slot = GetKitPageSlot(GetActivePage());
    return slot < 0 ? 0 : kFirstPageHelpTopic + DWORD(slot);
}

void CZylCompPropSheet::OnHelp() {
    if (const DWORD topic = GetHelpTopic()) ShowHelp(kHelpKind, topic);
}

// Reports F1 as handled even when the active page has no topic, so the request goes no further.
BOOL CZylCompPropSheet::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}

void CZylCompPropSheet::OnDestroy() {
    // Saved while the window handle is still valid, and on every way of closing, not only OK.
    // OnShowWindow reads the same position back.
    dlgSavePos(m_hWnd, &memory().position);
    CODCompPropSheet::OnDestroy();
}
