#pragma once
// Opening the documents attached to the current record (command 3470):
// under vault security they are chosen from a list and may be checked out
// of the vault first.
#include <afx/dialog.h>

#include <string>
#include <vector>

#include "hosa/records.h"

class CArcDoc;

// The documents of a record to open (dialog 166): OK, enabled while an
// entry is chosen, keeps the chosen texts in list order and the state of
// the check-out box.
class CArcDlgDocumentList : public CDialog {
    DECLARE_DYNAMIC(CArcDlgDocumentList)
public:
    explicit CArcDlgDocumentList(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    std::vector<std::string> texts;
    int checkOut = 0;

protected:
    afx_msg void OnSelectionChange();
    DECLARE_MESSAGE_MAP()
};

// The profile switch "SkipImageBuffers" of the module's section: images
// loaded from the archive go only into empty, unprotected buffers.
bool arcSkipUsedImageBuffers();
// Opens one file by its kind: an image into an image buffer (the active
// view's, or the one after it with next; the first free one when no view
// shows a buffer), any other file as a document. 0 for an image, 11 for any
// other file, -1 when it could not be opened.
int arcOpenDocumentFile(const std::string& path, bool next);
// The folder of the documents attached to the record on which the images
// recordset stands (the owner archive's record when the record was copied
// from another archive); false when its volume cannot be found.
bool arcRecordDocumentsFolder(CArcDoc* doc, int recordId, std::string* folder);
// The file dialog that chooses documents in folder; false when none was
// chosen.
bool arcChooseDocumentFiles(const std::string& folder, std::vector<std::string>* files);
// Command 3470.
LRESULT CALLBACK arcCmdOpenDocuments(tagHOSACMD* command);
// Command 3478: loads the images of the selected records into consecutive
// image buffers and opens their attached documents.
int arcLoadRecordImages(CArcDoc* doc);
