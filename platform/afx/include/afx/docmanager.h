#pragma once
// The application's list of document templates and the file commands that
// work across them.
#include "afx/cmdtarget.h"
#include "afx/collections.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager() = default;
    ~CDocManager() override;

    virtual void AddDocTemplate(CDocTemplate* docTemplate);
    // Takes the template out of the list (it is not deleted); FALSE when
    // it is not in the list.
    BOOL RemoveDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const {
        return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    }
    int GetDocumentCount();
    int GetOpenDocumentCount() { return GetDocumentCount(); }

    // Activates an open document of that path, else opens it with the
    // template that suits it best. NULL on failure.
    virtual CDocument* OpenDocumentFile(LPCSTR fileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                  CDocTemplate* docTemplate);
    virtual void OnIdle();

protected:
    CPtrList m_templateList;
};
