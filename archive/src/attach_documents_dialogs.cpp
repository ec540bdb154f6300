/*
 * Lists the open documents that can be attached to a record, and runs the two dialogs that choose
 * and name them. Enumeration gathers one entry per document or sub-document, then documents with
 * equal titles get display indexes to tell them apart. The chooser turns its check marks into a
 * list of chosen documents. The naming dialog walks through that list, held in the shared
 * CArcDocFiles object, and stores each document through it. The list must therefore be filled
 * before the naming dialog opens.
 */
#include "attach_documents_dialogs.h"

#include <cstdio>
#include <map>
#include <set>

#include "document.h"
#include "kpx/buffers.h"
#include "spectra_binding.h"
#include "texts.h"
#include "util.h"
#include "win/checklist_box.h"
#include "zylbase/image_properties.h"
#include "zylmain/documents.h"

namespace arc_attach_dialogs {

constexpr int kListId = 1000, kCheckAllId = 1001, kUncheckAllId = 1002, kAskNamesId = 1006;
// The two dialogs number their controls independently: 1000 is the list in the chooser but the
// name field in the naming dialog.
constexpr int kNameId = 1000, kStoreId = 1001, kStoreRestId = 1002;
constexpr int kTitleId = 1005, kTypeId = 1006, kPositionId = 1007, kRecordNameId = 1008, kRecordIdId = 1009;
constexpr WORD kFftType = 2048;
constexpr UINT kTitleProperty = 1, kDisplayIndexProperty = 2, kFftRefused = 3994, kTypeNames = 3840;

// What the enumeration callback needs, handed through its LPARAM; the documents found are appended
// to the caller's vector.
struct Listing {
    std::vector<ArcChosenDocument>* documents;
    int type;
    bool report;
    bool spectraBound;
};

// The display index a spectrum slot keeps for itself; none while the
// spectrum module is not there to answer.
uint16_t spectrumDisplayIndex(int slot, bool bound, bool* known) {
    WORD index = 0;
    *known = bound && arcSpectra().getProp(static_cast<WORD>(slot), kArcSpectrumDisplayIndex, &index);
    return *known ? index : 0;
}

// Returns TRUE for skipped documents too, because FALSE would end the enumeration and lose those
// that follow.
BOOL CALLBACK listDocument(HWND window, DWORD subDoc, LPARAM lParam) {
    auto* listing = reinterpret_cast<Listing*>(lParam);
    ArcChosenDocument document;
    document.window = window;
    document.type = listing->type;
    char title[MAX_PATH] = {};
    if (listing->type == DOCTYPE_VIEWPORT) {
        const WORD buffer = static_cast<WORD>(subDoc);
        const WORD type = bmpGetType(buffer);
        // A buffer of type 0 is passed over without a message.
        if (type == 0) return TRUE;
        imgGetPropStr(buffer, kTitleProperty, title, sizeof title);
        if (type == kFftType) {
            // The refusal is shown only when the caller asked for reports; the document is left
            // out either way.
            if (listing->report) arcMessageWithText(kFftRefused, title, MB_ICONEXCLAMATION, IDOK);
            return TRUE;
        }
        document.subDocument = buffer;
        document.index = imgGetPropWord(buffer, kDisplayIndexProperty);
    } else if (listing->type == DOCTYPE_SPECTRUM) {
        document.subDocument = static_cast<int>(subDoc);
        document.index = spectrumDisplayIndex(document.subDocument, listing->spectraBound, &document.indexKnown);
        docGetTitle(window, title, sizeof title, subDoc);
    } else {
        docGetTitle(window, title, sizeof title, subDoc);
    }
    document.title = title;
    listing->documents->push_back(document);
    return TRUE;
}

}  // namespace arc_attach_dialogs

// Works within groups of equal titles. A title that occurs once gets index 0, which the chooser
// shows without brackets. Two documents "A" with known indexes 2 and 5 keep them; with 2 and 2
// they become 1 and 2.
void arcAssignDisplayIndexes(std::vector<ArcChosenDocument>* documents) {
    std::map<std::string, std::vector<ArcChosenDocument*>> byTitle;
    // The groups point into the caller's vector, so it must not grow or shrink while they are in
    // use.
    for (ArcChosenDocument& d : *documents) byTitle[d.title].push_back(&d);
    for (auto& [title, group] : byTitle) {
        std::vector<ArcChosenDocument*> indexed;
        for (ArcChosenDocument* d : group) {
            if (group.size() > 1 && d->indexKnown) indexed.push_back(d);
            else d->index = 0;
        }
        // The documents' own indexes when they tell the documents apart,
        // else their order, so that no two lines or names look the same.
        std::set<uint16_t> own;
        // Zero is left out of the set, so a single document with index 0 makes the set smaller
        // than the group and forces renumbering, just as a duplicate does.
        for (const ArcChosenDocument* d : indexed)
            if (d->index != 0) own.insert(d->index);
        // Equal sizes mean that all the indexes are nonzero and distinct. A group without indexed
        // documents also passes here, as 0 equals 0.
        if (own.size() == indexed.size()) continue;
        uint16_t order = 0;
        for (ArcChosenDocument* d : indexed) d->index = ++order;
    }
}

ArcChosenDocument arcImageDocument(WORD buffer) {
    ArcChosenDocument document;
    document.type = DOCTYPE_VIEWPORT;
    document.subDocument = buffer;
    document.window = docGetFirstWindow(DOCTYPE_VIEWPORT);
    char title[MAX_PATH] = {};
    imgGetPropStr(buffer, arc_attach_dialogs::kTitleProperty, title, sizeof title);
    document.title = title;
    return document;
}

std::string arcDocumentTypeName(int type) { return arcUtil().GetString(arc_attach_dialogs::kTypeNames + type); }

// For sub-document 3 titled "cells" with index 2, the line is a space, the type name, then "(3):
// cells [2]". Zero values drop their brackets.
std::string arcChooserLine(const ArcChosenDocument& document) {
    std::string line = " " + arcDocumentTypeName(document.type);
    if (document.subDocument != 0) line += "(" + std::to_string(document.subDocument) + ")";
    line += ": " + document.title;
    if (document.index != 0) line += " [" + std::to_string(document.index) + "]";
    return line;
}

std::vector<ArcChosenDocument> arcOpenDocumentsToAttach(bool report) {
    using namespace arc_attach_dialogs;
    std::vector<ArcChosenDocument> documents;
    const bool spectraBound = arcBindSpectraModule();
    // The order of the types here is the order of the documents in the chooser.
    for (int type : {DOCTYPE_TEXT, DOCTYPE_SHEET, DOCTYPE_DIAGRAM, DOCTYPE_SPECTRUM, DOCTYPE_VIEWPORT, DOCTYPE_REPORT}) {
        Listing listing{&documents, type, report, spectraBound};
        const bool subDocuments = type == DOCTYPE_SPECTRUM || type == DOCTYPE_VIEWPORT;
        docEnum(&listDocument, reinterpret_cast<LPARAM>(&listing), static_cast<WORD>(type),
                subDocuments ? DOCENUM_SUBDOCS : 0);
    }
    // Indexes are assigned after all types are gathered, so equal titles are also found across
    // types, such as a text and a diagram.
    arcAssignDisplayIndexes(&documents);
    return documents;
}

IMPLEMENT_DYNAMIC(CArcDlgAttachChooser, CDialog)

CArcDlgAttachChooser::CArcDlgAttachChooser(std::vector<ArcChosenDocument> documents, CWnd* parent)
    : CDialog(kTemplateId, parent), documents_(std::move(documents)) {}

BOOL CArcDlgAttachChooser::OnInitDialog() {
    using namespace arc_attach_dialogs;
    CDialog::OnInitDialog();
    const HWND list = ::GetDlgItem(m_hWnd, kListId);
    // The other methods take list item i for documents_[i]. The items must therefore stay in the
    // order they are added, and a sorted list box would break this.
    for (const ArcChosenDocument& document : documents_) {
        const LRESULT at =
            ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(arcChooserLine(document).c_str()));
        // Everything starts checked; a negative result means the line could not be added.
        if (at >= 0) ::SendMessage(list, CLB_SETCHECK, static_cast<WPARAM>(at), 1);
    }
    ::SendDlgItemMessage(m_hWnd, kAskNamesId, BM_SETCHECK, BST_CHECKED, 0);
    // Disables OK from the start when there is no document to choose.
    EnableOkByChecks();
    return TRUE;
}

void CArcDlgAttachChooser::CheckEvery(bool check) {
    const HWND list = ::GetDlgItem(m_hWnd, arc_attach_dialogs::kListId);
    for (size_t i = 0; i < documents_.size(); ++i) ::SendMessage(list, CLB_SETCHECK, i, check ? 1 : 0);
    EnableOkByChecks();
}

void CArcDlgAttachChooser::EnableOkByChecks() {
    const HWND list = ::GetDlgItem(m_hWnd, arc_attach_dialogs::kListId);
    bool any = false;
    for (size_t i = 0; i < documents_.size() && !any; ++i) any = ::SendMessage(list, CLB_GETCHECK, i, 0) == 1;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), any);
}

BOOL CArcDlgAttachChooser::OnCommand(WPARAM wParam, LPARAM lParam) {
    using namespace arc_attach_dialogs;
    switch (LOWORD(wParam)) {
        case kCheckAllId: CheckEvery(true); return TRUE;
        case kUncheckAllId: CheckEvery(false); return TRUE;
        // The notification code is not looked at: whatever the list reports, the checks are
        // counted afresh.
        case kListId: EnableOkByChecks(); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

void CArcDlgAttachChooser::OnOK() {
    const HWND list = ::GetDlgItem(m_hWnd, arc_attach_dialogs::kListId);
    // A former attempt may have left entries, so the result is built anew.
    chosen_.clear();
    for (size_t i = 0; i < documents_.size(); ++i)
        if (::SendMessage(list, CLB_GETCHECK, i, 0) == 1) chosen_.push_back(documents_[i]);
    // With nothing checked the dialog stays open, so after IDOK the list of chosen documents has
    // at least one entry. The naming dialog relies on that when it shows the first.
    if (chosen_.empty()) return;
    // The check box is read before the base class closes the dialog; the caller asks for the
    // answer afterwards.
    askNames_ = ::SendDlgItemMessage(m_hWnd, arc_attach_dialogs::kAskNamesId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    CDialog::OnOK();
}

IMPLEMENT_DYNAMIC(CArcDlgAttachNames, CDialog)

CArcDlgAttachNames::CArcDlgAttachNames(CArcDocFiles& files, CArcDoc* doc, CWnd* parent)
    : CDialog(kTemplateId, parent), files_(files), doc_(doc) {}

BOOL CArcDlgAttachNames::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowCurrent();
    // FALSE keeps the focus that ShowCurrent has put on the name field; TRUE would let the dialog
    // manager move it to the first control.
    return FALSE;
}

void CArcDlgAttachNames::ShowCurrent() {
    using namespace arc_attach_dialogs;
    // current_ must be a valid index here; Next calls this only after testing it against the size.
    const ArcChosenDocument& document = files_.chosen[current_];
    std::string title = document.title;
    if (document.index != 0) title += " [" + std::to_string(document.index) + "]";
    ::SetDlgItemText(m_hWnd, kTitleId, title.c_str());
    ::SetDlgItemText(m_hWnd, kTypeId, arcDocumentTypeName(document.type).c_str());
    char position[32];
    // current_ counts from 0 but the user sees 1 first: the first of three documents shows "1 /
    // 3".
    std::snprintf(position, sizeof position, "%d / %d", static_cast<int>(current_ + 1), files_.total);
    ::SetDlgItemText(m_hWnd, kPositionId, position);
    char recordName[256] = {};
    // The database is moved to the archive's current record before the field is read. If the move
    // fails, the record name is shown empty.
    if (dbMoveTo(doc_->Images(), doc_->CurrentPosition()) == 0)
        dbGetField(doc_->Images(), doc_->GetFieldName(10, true).c_str(), recordName, static_cast<int>(sizeof recordName));
    ::SetDlgItemText(m_hWnd, kRecordNameId, recordName);
    ::SetDlgItemText(m_hWnd, kRecordIdId, std::to_string(doc_->GetCurrentRecordId(1)).c_str());
    ::SetDlgItemText(m_hWnd, kNameId, arcProposedDocumentName(doc_, document).c_str());
    // The proposed name is selected as a whole, so that typing replaces it.
    const HWND edit = ::GetDlgItem(m_hWnd, kNameId);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    ::SetFocus(edit);
}

// Stores the current document under the name in the edit field, and reports true only for a result
// of exactly 1.
bool CArcDlgAttachNames::StoreTyped(bool freeName) {
    char typed[MAX_PATH] = {};
    ::GetDlgItemText(m_hWnd, arc_attach_dialogs::kNameId, typed, sizeof typed);
    return files_.StoreDocument(files_.chosen[current_], typed, freeName) == 1;
}

// Called after the current document was stored. After the last one it closes through the base
// class, since this class's own OnOK would store again.
void CArcDlgAttachNames::Next() {
    --files_.remaining;
    if (++current_ < files_.chosen.size()) {
        ShowCurrent();
        return;
    }
    CDialog::OnOK();
}

// If storing does not succeed, the dialog stays on the same document and the user can change the
// name.
void CArcDlgAttachNames::OnOK() {
    if (StoreTyped(false)) Next();
}

BOOL CArcDlgAttachNames::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case arc_attach_dialogs::kStoreId: OnOK(); return TRUE;
        case arc_attach_dialogs::kStoreRestId:
            StoreTyped(true);
            // The typed name serves the current document alone, and the later ones take their
            // proposed names. With five chosen and the second showing, current_ is 1 and the loop
            // covers indexes 2 to 4.
            for (size_t i = current_ + 1; i < files_.chosen.size(); ++i)
                files_.StoreDocument(files_.chosen[i], arcProposedDocumentName(doc_, files_.chosen[i]), true);
            // Next is bypassed on this path, so the count is cleared here.
            files_.remaining = 0;
            CDialog::OnOK();
            return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}
