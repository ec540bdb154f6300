#pragma once
// The dialogs of attaching open documents (command 3466): the chooser of
// the open documents (dialog 112) and the naming of each one (dialog 113).
#include <afx/dialog.h>

#include <string>
#include <vector>

#include "attached_documents.h"

// The open documents of the kinds that can be attached, checked; OK
// (enabled while one is checked) keeps the checked ones in list order and
// the ask-names switch (check box 1006).
class CArcDlgAttachChooser : public CDialog {
    DECLARE_DYNAMIC(CArcDlgAttachChooser)
public:
    static constexpr UINT kTemplateId = 112;
    explicit CArcDlgAttachChooser(std::vector<ArcChosenDocument> documents, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    const std::vector<ArcChosenDocument>& Chosen() const { return chosen_; }
    bool AskNames() const { return askNames_; }

private:
    void CheckEvery(bool check);
    void EnableOkByChecks();

    std::vector<ArcChosenDocument> documents_, chosen_;
    bool askNames_ = true;
};

// Names the chosen documents one after the other, storing each in the
// record's documents folder.
class CArcDlgAttachNames : public CDialog {
    DECLARE_DYNAMIC(CArcDlgAttachNames)
public:
    static constexpr UINT kTemplateId = 113;
    CArcDlgAttachNames(CArcDocFiles& files, CArcDoc* doc, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void ShowCurrent();
    // Stores the current document under the typed name: false keeps the
    // dialog on it (a refused replacement or no room).
    bool StoreTyped(bool freeName);
    void Next();

    CArcDocFiles& files_;
    CArcDoc* doc_;
    size_t current_ = 0;
};

// The type name of a document type (string 3840 plus the type).
std::string arcDocumentTypeName(int type);
// The line of the chooser: " type(sub): title [index]".
std::string arcChooserLine(const ArcChosenDocument& document);
// The display indexes of the listed documents, each holding its own index
// (image property 2, a spectrum slot's property 11): only documents whose
// title another one shares keep one, and a spectrum only while the
// spectrum module answers for it. When the own indexes of one title's
// documents are missing or equal, the documents are numbered 1, 2, ... in
// list order instead.
void arcAssignDisplayIndexes(std::vector<ArcChosenDocument>* documents);
// The open documents that can be attached: texts, sheets, diagrams,
// spectra, images (not Fourier transforms: message 3994 with report) and
// reports.
std::vector<ArcChosenDocument> arcOpenDocumentsToAttach(bool report);
// The image document of an image buffer (its viewport window, its title).
ArcChosenDocument arcImageDocument(WORD buffer);
