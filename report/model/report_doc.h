#pragma once
// The report document: the page model lives in it; it keeps the report's
// time stamps and whether the user chose to discard the changes. The
// storage, editing and shell layers complete it.
#include "report_model.h"
#include "time_property.h"

#include <afx/document.h>

#include <memory>
#include <string>
#include <vector>

class CZylReportView;

class CZylReportDoc : public CDocument {
    DECLARE_DYNCREATE(CZylReportDoc)
public:
    CZylReportDoc();
    ~CZylReportDoc() override;

    CZylReportModel& GetModel() { return m_model; }
    // The document's first view when it is a report view, else null.
    CZylReportView* GetReportView() const;
    // Moves the model to page n, storing the page it leaves when asked.
    int GotoPage(LONG pageNumber, BOOL save) { return m_model.GotoPage(pageNumber, save); }
    // The time stamp with the id (saved, printed or created), made not set
    // when the document has none yet.
    CODTimeProperty* GetTimeProperty(int id);

    // Set while the user has chosen not to keep the changes.
    BOOL m_discardChanges = FALSE;

private:
    CZylReportModel m_model;
    std::vector<std::unique_ptr<CODTimeProperty>> m_times;

    // ---- pages, selection status and document information ----
public:
    // Makes page n current without changing whether the report counts as
    // modified; 0, or the error number after the failure was reported.
    int GotoPage(LONG pageNumber);
    // A page after the last (marking the report modified) or before the
    // current one, from the template for new pages; with `ask` the user
    // may choose the template; `copyFrom` as the model takes it. 0, or the
    // error number after the failure was reported.
    int AppendPage(BOOL ask, LONG copyFrom);
    int InsertPage(LONG copyFrom);
    // Shows position and size in the report frame's status panes: 0, or
    // 1001 when the document has no report frame.
    int ShowStatus(double x, double y, double width, double height);
    // The values the status panes show last (-1 each before any).
    const double* GetShownStatus() const { return m_shownStatus; }
    // Creation time, author and company of a new report.
    void InitDocumentInfo();
    // Last saved (or printed) time and user; a saved report gets an author,
    // a title and a company when it has none.
    void StampSaved();
    void StampPrinted();
    // The stamp with the id, or null when it was never set.
    const CODTimeProperty* FindSetTimeProperty(int id) const;

    // Commands of the document's message map.
    afx_msg void OnFileOpen();
    afx_msg void OnEditUndo();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditDelete();
    afx_msg void OnUpdateEditUndo(CCmdUI* ui);
    afx_msg void OnUpdateEditDelete(CCmdUI* ui);
    afx_msg void OnUpdateEditCut(CCmdUI* ui) { OnUpdateEditDelete(ui); }
    afx_msg void OnUpdateEditCopy(CCmdUI* ui);
    afx_msg void OnUpdateEditPaste(CCmdUI* ui);

private:
    double m_shownStatus[4] = {-1, -1, -1, -1};
    DECLARE_MESSAGE_MAP()
    // ---- the document's life: open, save, save-as, backup, close ----
public:
    // Save results: saved, cancelled by the user, or failed (reported).
    enum { kSaveFailed = 0, kSaved = 1, kSaveCancelled = 2 };

    void Serialize(CArchive& ar) override;
    // A working file ("~$" in front) keeps the recent-file list off while
    // its name is set; the title is the file name without "~$" and
    // without extension.
    void SetPathName(LPCSTR pathName, BOOL addToMRU = TRUE) override;
    // Never modified while the report is open read-only.
    void SetModifiedFlag(BOOL modified = TRUE) override;
    void DeleteContents() override;
    // Decides read-only (Shift inverts the profile's default), backs the
    // report up in "Temp" of its companion folder when it opens writable,
    // opens the database and loads the report. A container is unpacked into
    // the module's temporary folder first and the document works on the
    // report file taken out of it.
    BOOL OnOpenDocument(LPCSTR pathName) override;
    // Purges what was deleted (unless the changes are thrown away, which
    // restores the backup), removes the backup and, for a new report that
    // was never saved, its working file with its companion folder. A report
    // from a container is packed back into it (unless the changes are
    // thrown away) and its unpacked copy removed; when packing fails, the
    // copy stays and the user is told where.
    void OnCloseDocument() override;
    BOOL CanCloseFrame(CFrameWnd* frame) override;
    // No: the changes are thrown away at close. Without warnings the
    // report is saved.
    BOOL SaveModified() override;
    BOOL DoSave(LPCSTR pathName, BOOL replace = TRUE) override;
    BOOL DoFileSave() override;
    // Saves under the name (empty: a proposed one); the document then
    // names the file written. TRUE when saved.
    virtual BOOL SaveToFile(LPCSTR name, BOOL ask);

    // In place, or through save-as for new, read-only or locked reports;
    // with `refreshBackup` the backup then shows the saved state.
    int SaveReport(BOOL ask, BOOL refreshBackup);
    int SaveAs(BOOL ask);
    // Writes the report under a chosen or proposed name: the open report
    // is copied there and saved into the copy; the file it was opened
    // from goes back to the state it was opened in. `status` gets one of
    // the save results.
    void SaveReportAs(BOOL isNew, BOOL ask, LPCSTR proposed, int* status);
    // Saves under the path (empty: a proposed one) without asking; TRUE
    // when saved.
    BOOL SaveToPath(LPCSTR path, BOOL ask);
    // Where reports of the kind are kept: the user template folder for page
    // templates, else the document folder; error 1001 without one.
    static std::string GetReportFolder(BOOL templateReport);
    // A free name for saving in the document or user template folder.
    static CString ProposeFileName(CZylReportDoc* document, BOOL templateReport, BOOL container);
    // Whether the report may be saved under the name; tells the user why not.
    BOOL ValidateFileName(LPCSTR name);
    // The backup in "Temp" of the companion folder (empty file: the
    // document's own): 1 when it is complete; an incomplete one is removed,
    // the user is warned, and the changes can then not be thrown away.
    int BackupReport(LPCSTR file);
    // Puts report file, "globals.bin", "CompTpts" and "Pages" back as the
    // backup holds them and removes images added since; each part is
    // copied beside first and swapped in only when every copy succeeded.
    // 1 when restored.
    int RestoreBackup(LPCSTR file, BOOL closing);
    int DeleteBackup(LPCSTR file);
    BOOL HasBackup() const { return m_backupComplete; }
    // Packs the report file into the container (the open report as a copy
    // that the document then works on for the container); on success the
    // container joins the recent files, names the title and the save is
    // stamped. 1 when packed.
    int RepackContainer(LPCSTR reportFile, LPCSTR container);
    // The container the report belongs to (empty when it was opened
    // directly) and the report file unpacked from it.
    const std::string& GetContainerPath() const { return m_containerPath; }
    const std::string& GetUnpackedPath() const { return m_unpackedPath; }
    void SetContainer(const std::string& container, const std::string& unpacked) {
        m_containerPath = container;
        m_unpackedPath = unpacked;
    }
    BOOL IsUntitled() const { return m_untitled; }
    // A new report in its working file: untitled until first saved.
    void SetUntitled(BOOL untitled) { m_untitled = untitled; }

private:
    void decideReadOnly();
    void readImageLists();
    void refreshBackup();
    void moveReportTo(const std::string& oldPath, const std::string& newName, BOOL isNew, bool& copyStarted);
    void returnToOldFile(const std::string& oldPath, const std::string& newPath);
    std::string unpackContainer(const std::string& container);
    void closeContainer(const std::string& path, const std::string& container);
    void forgetUnpackedReport();
    BOOL m_untitled = FALSE;
    std::string m_containerPath;
    std::string m_unpackedPath;
    BOOL m_backupComplete = FALSE;
    BOOL m_listsRead = FALSE;
    std::vector<std::string> m_imagePaths;
    std::vector<std::string> m_thumbnailPaths;
    // ---- saving through the host's save commands ----
public:
    // Save in place (save-as for reports that cannot be), then the status
    // panes and the lists of pictures follow the saved report.
    afx_msg void OnFileSave();
    // Save under a name the user chooses.
    afx_msg void OnFileSaveAs();
    // ---- the host's print commands (report_print_commands.cpp) ----
public:
    // 107 prints with the print dialog, 110 at once on the application's
    // printer; the host gets repPrint's answer.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
};
