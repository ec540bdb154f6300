#pragma once
// The RTF document writer: one document of page sections, document
// variables and drawing-shape records. The font and colour tables precede
// the body but are known only once every shape is written, so the body
// goes to a temporary file and the document is put together by Finish:
// header, tables, body. The document itself is assembled under a
// temporary name beside the output and takes the output's name only once
// it is complete, so a failed export never leaves a truncated document.
//
// Calls out of sequence raise report error 1069; files that cannot be
// made raise the file exception of the failing open. The writer catches
// nothing; whoever drives it aborts it on failure (the destructor aborts
// too).
#include <afx/file.h>
#include <afx/string.h>
#include <windows.h>

#include <vector>

class CRtfShape;

// The report error of calls out of sequence and of missing pattern pictures.
constexpr int kRtfOutOfSequence = 1069;

// A page's size and margins in twips.
struct CRtfPageGeometry {
    int landscape = 0;  // 0 or 1
    int width = 0;
    int height = 0;
    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
};

class CRtfWriter {
public:
    CRtfWriter() = default;
    virtual ~CRtfWriter();
    CRtfWriter(const CRtfWriter&) = delete;
    CRtfWriter& operator=(const CRtfWriter&) = delete;

    // Starts a document at `path` (sets both shape counters to 0).
    void Open(LPCSTR path);
    // Completes the document under its name.
    void Finish();
    // Closes and deletes the files that are open; never fails.
    void Abort();

    void BeginPage(const CRtfPageGeometry* geometry);
    void EndPage();
    // Writes nothing while the document is not open.
    void SetDocVariable(LPCSTR name, LPCSTR value);
    // Writes a top-level shape into the open page.
    void WriteShape(CRtfShape& shape);

    // Font numbers count from 0 in order of first use; face names are
    // compared byte for byte once cleaned of what the table cannot hold.
    int FindOrAddFont(LPCSTR faceName);
    // Colour numbers count from 1 (0 is the table's empty default entry).
    int FindOrAddColor(COLORREF colour);

    // Read by picture shapes for their replacement variable.
    void SetReducedPictures(BOOL reduced) { m_reducedPictures = reduced; }
    BOOL GetReducedPictures() const { return m_reducedPictures; }

    // The geometry of the page begun last (process-wide: one export at a
    // time).
    static const CRtfPageGeometry& CurrentPageGeometry();

private:
    void writeTables();
    void copyBody();
    void closeAndDelete(CFile& file, BOOL& open, const CString& path);

    std::vector<CString> m_fonts;
    std::vector<COLORREF> m_colours;
    CString m_outputPath;
    CString m_bodyPath;
    CString m_assemblyPath;  // the output while it is written
    CFile m_output;
    CFile m_body;
    BOOL m_outputOpen = FALSE;
    BOOL m_bodyOpen = FALSE;
    BOOL m_pageOpen = FALSE;
    BOOL m_pageWritten = FALSE;
    BOOL m_reducedPictures = FALSE;
};
