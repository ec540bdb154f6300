// Printing record lists through the base library's report loop: the
// procedures registered here hand over the selected records of the archive
// being printed, one at a time, each with its image loaded into a work
// buffer and its printed-list fields as texts.
#include "record_printing.h"

#include <deque>
#include <string>

#include "afx/winapp.h"
#include "arrangement_sheet.h"
#include "document.h"
#include "kpx/buffers.h"
#include "load_guard.h"
#include "record_files.h"
#include "record_print_texts.h"
#include "util.h"
#include "zylbase/image_files.h"
#include "zylbase/printing.h"
#include "zylbase/report_printing.h"
#include "zylutil/fonts.h"
#include "zylutil/paths.h"

namespace arc_record_printing {

// The field view that printed record lists show.
constexpr int kPrintedListView = 3;
// Texts and memos are printed up to this length.
constexpr size_t kValueLength = 2000;

constexpr UINT kNothingSelected = 4170, kNotPrinted = 4171;

struct PrintState {
    CArcDoc* archive = nullptr;  // the archive of the prepared job
    std::deque<int> positions;   // the records still to print
    WORD workBuffer = 0;         // the image of the record handed over last
    HDC dc = nullptr;            // the printer of the running job
    HFONT font = nullptr;        // the texts' font, made for dc
    std::string fontText = PRN_REPORT_FONT;
    bool fieldsPrepared = false;
    CArcRecordPrintTexts texts;
};

PrintState& state() {
    static PrintState printing;
    return printing;
}

// The archive arcPrintRecords prints; none: the active archive.
CArcDoc* g_requested = nullptr;

HFONT makeFont(HDC dc, const std::string& text) {
    LOGFONT description{};
    if (!utlFontSetInfo(&description, text.c_str(), dc)) utlFontSetInfo(&description, PRN_REPORT_FONT, dc);
    return ::CreateFontIndirect(&description);
}

void deleteFont() {
    if (state().font) ::DeleteObject(state().font);
    state().font = nullptr;
}

void freeWorkBuffer() {
    if (state().workBuffer) imgFree(state().workBuffer);
    state().workBuffer = 0;
}

void forgetJob() {
    freeWorkBuffer();
    state().positions.clear();
    state().archive = nullptr;
}

void freeFields() {
    state().texts.names.clear();
    state().texts.values.clear();
    state().fieldsPrepared = false;
}

// The names of the printed fields, each value a placeholder until a record
// is read; false without a prepared archive or printed fields.
bool prepareFields() {
    CArcDoc* archive = state().archive;
    freeFields();
    if (!archive || archive->ViewMap(kPrintedListView).empty()) return false;
    const std::string placeholder(kValueLength, 'X');
    for (int index : archive->ViewMap(kPrintedListView)) {
        state().texts.names.emplace_back(archive->FieldTable()[static_cast<size_t>(index)].name);
        state().texts.values.push_back(placeholder);
    }
    state().fieldsPrepared = true;
    return true;
}

// The printed text of a field of the record on which the images recordset
// stands; a database error is reported and gives no text.
std::string fieldText(CArcDoc& archive, const ARC_FIELD& field) {
    VARIANT value;
    VariantInit(&value);
    std::string text;
    if (dbGetFieldVariant(archive.Images(), field.name, &value) != 0) {
        arcUtil().ReportDbError();
    } else {
        arcUtil().FormatFieldValue(field.type, value, &text, 0);
        if (text.size() > kValueLength) text.resize(kValueLength);
    }
    VariantClear(&value);
    return text;
}

void readValues(CArcDoc& archive) {
    const std::vector<int>& view = archive.ViewMap(kPrintedListView);
    for (size_t i = 0; i < view.size() && i < state().texts.values.size(); ++i)
        state().texts.values[i] = fieldText(archive, archive.FieldTable()[static_cast<size_t>(view[i])]);
}

// ---- the report procedures ----------------------------------------------

int beginJob() {
    if (state().archive) return 0;
    CArcDoc* archive = g_requested ? g_requested : CArcUtil::GetValidActiveDoc();
    if (!archive) return -1;
    state().archive = archive;
    const std::vector<int>& selected = archive->Selection().Selected();
    state().positions.assign(selected.begin(), selected.end());
    return 0;
}

void endJob() { forgetJob(); }

int useDevice(int kind, HDC dc) {
    if (kind == 1) {
        if (!state().workBuffer) state().workBuffer = imgAlloc(1, 1, 1);
        prepareFields();
        state().dc = dc;
        deleteFont();
        state().font = makeFont(dc, state().fontText);
    } else if (kind == 2) {
        forgetJob();
        freeFields();
        deleteFont();
        state().dc = nullptr;
        state().texts.ResetMeasure();
    }
    return 0;
}

int recordsLeft() { return static_cast<int>(state().positions.size()); }

WORD nextRecord() {
    PrintState& s = state();
    if (!s.workBuffer || !s.archive || s.positions.empty()) return 0;
    const int position = s.positions.front();
    s.positions.pop_front();
    CArcDoc& archive = *s.archive;
    HDBRECORDSET images = archive.Images();
    int remembered = 0;
    dbGetPosition(images, &remembered);
    int recordId = -1;
    if (dbMoveTo(images, position) != 0 || dbGetField(images, archive.GetFieldName(1, true).c_str(), &recordId) != 0) {
        arcUtil().ReportDbError();
        dbMoveTo(images, remembered);
        return 0;
    }
    readValues(archive);
    std::string path;
    bool loaded = false;
    if (CArcImgFiles::GetImageFile(&path, &archive, recordId, 1, false) == 0) {
        // The image learns the record it shows, on which the recordset stands.
        CArcLoadGuard guard(&archive, CArcLoadGuard::kLoad);
        loaded = imgLoad(s.workBuffer, path.c_str());
    }
    dbMoveTo(images, remembered);
    return loaded ? s.workBuffer : 0;
}

int measureTexts(HDC dc, int width, int height, LPCSTR fontText, int* lines, int* labelWidth, int* lineHeight) {
    PrintState& s = state();
    // A running job keeps its field lists; measuring made its own.
    const bool ownFields = !s.fieldsPrepared;
    if (ownFields) prepareFields();
    char profile[MAX_PATH] = {};
    if (sysCvtToAbsPath("orvantix.ini", profile, sizeof profile))
        ::WritePrivateProfileString(nullptr, nullptr, nullptr, profile);
    if (fontText && *fontText) s.fontText = fontText;
    HFONT font = makeFont(dc, s.fontText);
    HGDIOBJ previous = ::SelectObject(dc, font);
    s.texts.Measure(dc, RECT{0, 0, width - 1, height - 1});
    if (lines) *lines = s.texts.LineCount();
    if (labelWidth) *labelWidth = s.texts.LabelWidth();
    if (lineHeight) *lineHeight = s.texts.LineHeight();
    ::SelectObject(dc, previous);
    ::DeleteObject(font);
    if (ownFields) freeFields();
    s.texts.ResetMeasure();
    // The job's texts are drawn in the font just measured.
    if (s.dc) {
        deleteFont();
        s.font = makeFont(s.dc, s.fontText);
    }
    return 0;
}

int drawTexts(HDC dc, const RECT* rect) {
    PrintState& s = state();
    if (!dc || !rect) return 0;
    HGDIOBJ previous = s.font ? ::SelectObject(dc, s.font) : nullptr;
    s.texts.Draw(dc, *rect);
    if (previous) ::SelectObject(dc, previous);
    return 0;
}

// The fields of the printed list and their order: the arrangement sheet at
// the printed-list view, for the archive of the job (else the active one).
int reportSettings() {
    CArcDoc* archive = state().archive ? state().archive : CArcUtil::GetValidActiveDoc();
    if (archive) arcRunArrangementSheet(archive, kArrangeForPrinting, kPrintedListView, nullptr);
    return 0;
}

template <typename Procedure>
void install(int number, Procedure procedure) {
    prnSetReportProc(number, reinterpret_cast<PRNREPORTPROC>(procedure));
}

}  // namespace arc_record_printing

void arcSetPrintProcedures(bool installing) {
    using namespace arc_record_printing;
    if (installing) {
        install(PRNPROC_BEGIN, &beginJob);
        install(PRNPROC_END, &endJob);
        install(PRNPROC_DEVICE, &useDevice);
        install(PRNPROC_COUNT, &recordsLeft);
        install(PRNPROC_NEXT, &nextRecord);
        install(PRNPROC_MEASURE, &measureTexts);
        install(PRNPROC_DRAW, &drawTexts);
        install(PRNPROC_SETTINGS, &reportSettings);
        return;
    }
    for (int number = 1; number <= PRNPROC_COUNT_OF; ++number) prnSetReportProc(number, nullptr);
    forgetJob();
    freeFields();
    deleteFont();
    state().dc = nullptr;
    state().texts.ResetMeasure();
}

BOOL arcPrintRecords(CArcDoc* archive, bool withDialog) {
    using namespace arc_record_printing;
    if (!archive) return FALSE;
    if (archive->Selection().Selected().empty()) {
        arcMessageBox(kNothingSelected, nullptr, MB_OK | MB_ICONINFORMATION, IDOK);
        return FALSE;
    }
    HDC dc = nullptr;
    if (withDialog) {
        PRINTDLG dialog{};
        dialog.lStructSize = sizeof dialog;
        CWnd* owner = AfxGetMainWnd();
        dialog.hwndOwner = owner ? owner->m_hWnd : nullptr;
        dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
        dialog.nCopies = 1;
        const BOOL chosen = dlgPrint(&dialog, 4);
        if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);
        if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
        if (!chosen) return FALSE;
        dc = dialog.hDC;
    } else {
        dc = prnGetDC(PRN_DEFAULT_PRINTER);
    }
    // Installed here as well, so that the job runs through this module's
    // procedures whatever registered report procedures since its start.
    arcSetPrintProcedures(true);
    g_requested = archive;
    const BOOL printed = dc ? prnPrintReport(dc, archive->GetTitle()) : FALSE;
    g_requested = nullptr;
    if (dc) ::DeleteDC(dc);
    if (!printed) arcMessageBox(kNotPrinted, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
    return printed;
}
