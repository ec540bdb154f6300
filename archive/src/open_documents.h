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
// Where the next opened files go: image buffers and spectrum slots are
// used one after the other from the first one on.
struct ArcOpenRequest {
    CArcDoc* archive = nullptr;   // the archive the files belong to
    WORD imageBuffer = 0;         // the buffer of the next image; 0: the active view's
    WORD spectrumSlot = 0;        // the slot of the next spectrum; 0: the current one
    bool skipUsedBuffers = false; // "SkipImageBuffers"
    int imagesLoaded = 0;         // image buffers used so far
    bool recordImage = false;     // the image is the record's own (linked to it)
};
// Opens one file by its kind: an image into the request's next image
// buffer, a spectrum into its next slot, a text file as a document. Files
// of any other kind may carry what other modules run: they open only after
// the user agreed (message 3987); nothing is ever executed. 0 for an image,
// 4 for a spectrum, the kind of another registered type, 11 for a file of
// no registered type, -1 when it could not be opened (or no free image
// buffer was found), -2 when the user declined it.
int arcOpenDocumentFile(ArcOpenRequest& request, const std::string& path);
// Opens a spectrum file into the spectrum slot (from 1); true when it
// loaded.
bool arcLoadSpectrumFile(const std::string& path, WORD slot);
// The same with a request of its own: next starts after the active view's
// buffer.
int arcOpenDocumentFile(const std::string& path, bool next);
// Opens every document attached to the record recordId (position in the
// images recordset) but "~$" files: 2 when it has none, -1 when its
// references cannot be read or a file failed, 0 otherwise.
int arcOpenRecordDocuments(ArcOpenRequest& request, int position, int recordId);
// The folder of the documents attached to the record on which the images
// recordset stands (the owner archive's record when the record was copied
// from another archive); false when its volume cannot be found.
bool arcRecordDocumentsFolder(CArcDoc* doc, int recordId, std::string* folder);
// The file dialog that chooses files (several at a time) in the folder of
// initialPath (the text after its last separator the proposed name; the
// current folder without a separator), titled with string titleId; the OK
// button says string okTextId when it is not 0. False when none was chosen.
bool arcChooseFiles(const std::string& initialPath, std::vector<std::string>* files, UINT titleId, UINT okTextId,
                    bool noChangeDir);
// The file dialog that chooses documents in folder; false when none was
// chosen.
bool arcChooseDocumentFiles(const std::string& folder, std::vector<std::string>* files);
// Command 3470.
LRESULT CALLBACK arcCmdOpenDocuments(tagHOSACMD* command);
// Command 3478: loads the images of the selected records into consecutive
// image buffers and opens their attached documents.
int arcLoadRecordImages(CArcDoc* doc);
