#pragma once
// The insert source: the module's one list of images still to be filed
// (image buffers of open image windows, image files or records of another
// archive) with the way they are filed. Commands and drops fill it, the
// insertion run takes its items from the front and resets it at its end.
#include <afx/dialog.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

class CArcDoc;

class CArcDlgInsertSource : public CDialog {
    DECLARE_DYNAMIC(CArcDlgInsertSource)
public:
    static constexpr UINT kTemplateId = 111;
    static constexpr UINT kModeTemplateId = 118;
    static constexpr int kListId = 1000, kCheckAllId = 1001, kUncheckAllId = 1002;
    static constexpr int kModeEachId = 1003, kModeFirstId = 1004, kModeNoneId = 1005, kHelpId = 9;
    static constexpr WORD kNoBuffer = 0xFFFF;

    // Insertion modes: the record dialog for every item, for the first item
    // only (the others take its values), never.
    enum Mode : WORD { kDialogEach = 0, kDialogFirst = 1, kNoDialog = 2 };
    // Kinds of items.
    enum Kind : WORD { kNone = 0, kBuffers = 1, kFiles = 2, kRecords = 3 };

    CArcDlgInsertSource();
    ~CArcDlgInsertSource() override;

    bool HasPending() const;
    bool IsAtStart() const;
    bool WantsDialog() const;
    // The front item, removed; 0, an empty text or 0 when there is none.
    WORD NextImageBuffer();
    std::string NextFile();
    int NextRecordNumber();
    // The buffer files are loaded into; false when the engine refuses one.
    bool EnsureScratchBuffer();
    void Reset();
    // Without ask the mode; else dialog 118 for the given or the active
    // archive: the chosen mode, -1 on Cancel or without a view.
    int AskMode(bool ask, CArcDoc* archive);
    // Stores the quiet switch; the previous value.
    bool SetQuiet(bool quiet);

    // Runs dialog 111 over the open image windows for the given archive:
    // IDOK when buffers were chosen.
    INT_PTR ChooseDocuments(CWnd* parent, CArcDoc* archive);

    WORD Mode() const { return mode_; }
    void SetMode(WORD mode) { mode_ = mode; }
    WORD Kind() const { return kind_; }
    void SetKind(WORD kind) { kind_ = kind; }
    WORD ScratchBuffer() const { return scratch_; }
    int ItemCount() const { return itemCount_; }
    void SetItemCount(int count) { itemCount_ = count; }
    CArcDoc* SourceArchive() const { return sourceArchive_; }
    void SetSourceArchive(CArcDoc* archive) { sourceArchive_ = archive; }

    bool CopyFieldValues() const { return copyFieldValues_; }
    void SetCopyFieldValues(bool on) { copyFieldValues_ = on; }
    bool ContinueNumbering() const { return continueNumbering_; }
    void SetContinueNumbering(bool on) { continueNumbering_ = on; }
    bool RecordsOnly() const { return recordsOnly_; }
    void SetRecordsOnly(bool on) { recordsOnly_ = on; }
    bool CopyDocuments() const { return copyDocuments_; }
    void SetCopyDocuments(bool on) { copyDocuments_ = on; }
    bool Resave() const { return resave_; }
    void SetResave(bool on) { resave_ = on; }
    const std::string& DocumentsRoot() const { return documentsRoot_; }
    void SetDocumentsRoot(std::string root) { documentsRoot_ = std::move(root); }
    bool SelectionSwitch() const { return selection_; }
    void SetSelectionSwitch(bool on) { selection_ = on; }
    bool Quiet() const { return quiet_; }

    void AddImageBuffer(WORD buffer);
    void AddFile(std::string path);
    void AddRecordNumber(int record);
    const std::deque<WORD>& ImageBuffers() const { return buffers_; }
    const std::deque<std::string>& Files() const { return files_; }
    const std::deque<int>& RecordNumbers() const { return records_; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillDocumentList();
    void CheckEvery(bool check);
    void EnableOkByChecks();

    WORD mode_ = kDialogEach;
    WORD kind_ = kBuffers;
    WORD scratch_ = kNoBuffer;
    int itemCount_ = 0;
    CArcDoc* sourceArchive_ = nullptr;
    CArcDoc* dialogArchive_ = nullptr;
    bool copyFieldValues_ = false, continueNumbering_ = false, recordsOnly_ = false, copyDocuments_ = false;
    bool resave_ = false, selection_ = false, quiet_ = false;
    std::string documentsRoot_;
    std::deque<WORD> buffers_;
    std::deque<std::string> files_;
    std::deque<int> records_;
};

// The entry of an image buffer in dialog 111: " % 3u. " and the title.
std::string arcInsertSourceEntry(WORD buffer, const std::string& title);

// The module's one insert source.
CArcDlgInsertSource& arcInsertSource();

// Sends command 3464 to the host with the selection switch set for the call;
// the host's result.
LRESULT arcSendInsertDocuments(LPARAM argument, bool selection);

// The previewing file dialog: the chosen image files appended to files;
// 1 on OK, else 0.
int arcOpenImageFiles(const std::string& startPath, std::vector<std::string>* files, UINT titleId);

// The kind of source of the record insertion in progress (1: an image
// buffer), read where the size of a new record's image file is estimated.
constexpr int kArcInsertFromBuffer = 1;
int arcInsertionSourceKind();
void arcSetInsertionSourceKind(int kind);

// Sets the kind for the life of the object and restores the one before.
class ArcInsertionSourceScope {
public:
    explicit ArcInsertionSourceScope(int kind) : previous_(arcInsertionSourceKind()) {
        arcSetInsertionSourceKind(kind);
    }
    ~ArcInsertionSourceScope() { arcSetInsertionSourceKind(previous_); }
    ArcInsertionSourceScope(const ArcInsertionSourceScope&) = delete;
    ArcInsertionSourceScope& operator=(const ArcInsertionSourceScope&) = delete;

private:
    int previous_;
};
