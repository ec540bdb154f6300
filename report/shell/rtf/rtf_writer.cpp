// The RTF document writer: body to a temporary file, then header, tables
// and body assembled beside the output and given the output's name.
#include "rtf_writer.h"

#include "rtf_shape.h"
#include "rtf_text.h"

#include <report_errors.h>

#include <cstdio>

namespace {

// Writes an RTF document in two stages. Open creates a body file and an assembly file; pages,
// variables and shapes then go to the body, while fonts and colours gather in two lists. Finish
// writes header and tables to the assembly file, appends the body and renames the result. The open
// flags tell which calls are allowed and which files Abort has to delete.
constexpr UINT kCopyBlock = 4096;

// Lives outside the writer objects, so that the static CurrentPageGeometry can return it; all
// zeros until the first BeginPage.
CRtfPageGeometry& currentGeometry()
{
    static CRtfPageGeometry geometry;
    return geometry;
}

// The folder part of a path ("." for a bare name).
CString folderOf(const CString& path)
{
    // "/out/a.rtf" gives "/out". A slash at position 0 is handled apart, as Left(0) would give an
    // empty folder.
    const int slash = path.ReverseFind('/');
    if (slash < 0)
        return CString(".");
    if (slash == 0)
        return CString("/");
    return path.Left(slash);
}

// A new empty file with a unique name in the folder; empty when none can
// be made.
CString uniqueFileIn(LPCSTR folder)
{
    char name[MAX_PATH] = {};
    // With 0 as its number, GetTempFileName picks an unused name and also creates the file, so a
    // caller that gives up has to remove it.
    if (GetTempFileName(folder, "Report", 0, name) == 0)
        return CString();
    return CString(name);
}

[[noreturn]] void throwOpenFailure(const CFileException& error, LPCSTR path)
{
    AfxThrowFileException(error.m_cause, error.m_lOsError, path);
}

}  // namespace

CRtfWriter::~CRtfWriter() { Abort(); }

const CRtfPageGeometry& CRtfWriter::CurrentPageGeometry() { return currentGeometry(); }

void CRtfWriter::Open(LPCSTR path)
{
    // A document left unfinished goes first.
    Abort();
    m_outputOpen = m_bodyOpen = m_pageOpen = m_pageWritten = FALSE;
    rtfResetShapeCounters();
    m_outputPath = path;
    // The body in the user's temporary folder; beside the output when that
    // has none.
    char folder[MAX_PATH] = {};
    const DWORD length = GetTempPath(MAX_PATH, folder);
    // GetTempPath returns 0 on failure and the size needed when the buffer is too small, so both
    // ends are tested.
    m_bodyPath = length > 0 && length < MAX_PATH ? uniqueFileIn(folder) : CString();
    if (m_bodyPath.IsEmpty())
        m_bodyPath = uniqueFileIn(folderOf(m_outputPath));
    if (m_bodyPath.IsEmpty())
        AfxThrowFileException(CFileException::badPath, -1, m_outputPath);

    CFileException error;
    if (!m_body.Open(m_bodyPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        // uniqueFileIn has already created the file, and m_bodyOpen is still FALSE, so Abort would
        // leave it behind.
        std::remove(m_bodyPath);
        throwOpenFailure(error, m_bodyPath);
    }
    m_bodyOpen = TRUE;
    // The document grows under a name of its own beside the output, so
    // that the output's name holds only a complete document.
    m_assemblyPath = uniqueFileIn(folderOf(m_outputPath));
    if (m_assemblyPath.IsEmpty() ||
        !m_output.Open(m_assemblyPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        // Without a name no open was tried and error holds no cause, so one is supplied here.
        if (m_assemblyPath.IsEmpty())
            error = CFileException(CFileException::accessDenied, -1);
        else
            std::remove(m_assemblyPath);
        closeAndDelete(m_body, m_bodyOpen, m_bodyPath);
        // Reports the path the caller asked for, not the temporary name.
        throwOpenFailure(error, m_outputPath);
    }
    m_outputOpen = TRUE;
}

void CRtfWriter::Finish()
{
    if (!m_outputOpen || !m_bodyOpen) {
        Abort();
        repThrowError(kRtfOutOfSequence, 5190041);
    }
    try {
        // Closes the group that "{\rtf1" opens in the other file; the two match once the body is
        // appended.
        rtfWrite(m_body, "}");
        // The body was opened for exclusive use and must be closed before copyBody opens it for
        // reading.
        m_body.Close();
        m_bodyOpen = FALSE;
        rtfWrite(m_output, "{\\rtf1\\ansi");
        writeTables();
        copyBody();
        m_output.Close();
        m_outputOpen = FALSE;
        CFile::Rename(m_assemblyPath, m_outputPath);
    } catch (CException*) {
        // Nothing half-made stays: the temporary files go, and the output's
        // name keeps what it held before.
        Abort();
        // Abort deletes just the files whose flags are still set. The flags are cleared on
        // closing, so a failure in copyBody or Rename needs these calls; for a file already gone
        // they do nothing.
        std::remove(m_assemblyPath);
        std::remove(m_bodyPath);
        throw;
    }
    std::remove(m_bodyPath);
}

void CRtfWriter::writeTables()
{
    rtfWrite(m_output, "{\\fonttbl");
    // The position in the list is the number that shapes have already written after \f, so the
    // order must not change.
    for (size_t i = 0; i < m_fonts.size(); ++i)
        rtfWriteFormat(m_output, "{\\f%d\\%s %s;}", int(i), "fnil", static_cast<LPCSTR>(m_fonts[i]));
    rtfWrite(m_output, "}");
    rtfWriteLineEnd(m_output);
    // The first ";" is the empty entry 0, which makes m_colours[0] colour 1.
    rtfWrite(m_output, "{\\colortbl;");
    for (COLORREF colour : m_colours)
        rtfWriteFormat(m_output, "\\red%d\\green%d\\blue%d;", GetRValue(colour), GetGValue(colour),
                       GetBValue(colour));
    rtfWrite(m_output, "}");
    rtfWriteLineEnd(m_output);
    rtfWrite(m_output, "\\viewkind1");
    rtfWriteLineEnd(m_output);
}

void CRtfWriter::copyBody()
{
    CFile body;
    CFileException error;
    if (!body.Open(m_bodyPath, CFile::modeRead | CFile::shareDenyWrite, &error))
        throwOpenFailure(error, m_bodyPath);
    BYTE block[kCopyBlock];
    // The last block may be short, so the count read is written: 10000 bytes go as 4096, 4096 and
    // 1808, and the next read returns 0.
    for (UINT read = body.Read(block, kCopyBlock); read > 0; read = body.Read(block, kCopyBlock))
        m_output.Write(block, read);
    body.Close();
}

void CRtfWriter::closeAndDelete(CFile& file, BOOL& open, const CString& path)
{
    if (!open)
        return;
    // CFile's Abort closes without throwing, unlike Close, which matters because the destructor
    // comes through here.
    file.Abort();
    open = FALSE;
    std::remove(path);
}

void CRtfWriter::Abort()
{
    closeAndDelete(m_output, m_outputOpen, m_assemblyPath);
    closeAndDelete(m_body, m_bodyOpen, m_bodyPath);
}

void CRtfWriter::BeginPage(const CRtfPageGeometry* geometry)
{
    if (geometry == nullptr || !m_outputOpen || !m_bodyOpen || m_pageOpen)
        repThrowError(kRtfOutOfSequence, 5190021);
    // Set before the page's shapes are written, since margin-anchored positions depend on the
    // current page's margins.
    currentGeometry() = *geometry;
    // The break goes before a page rather than after it, so the document does not end with an
    // empty page.
    if (m_pageWritten)
        rtfWrite(m_body, "{\\page }");
    rtfWriteFormat(m_body, "\\pgwsxn%d\\pghsxn%d%s\\marglsxn%d\\margtsxn%d\\margrsxn%d\\margbsxn%d", geometry->width,
                   geometry->height, geometry->landscape ? "\\lndscpsxn" : "", geometry->leftMargin,
                   geometry->topMargin, geometry->rightMargin, geometry->bottomMargin);
    rtfWriteLineEnd(m_body);
    m_pageWritten = TRUE;
    m_pageOpen = TRUE;
}

void CRtfWriter::EndPage() { m_pageOpen = FALSE; }

void CRtfWriter::SetDocVariable(LPCSTR name, LPCSTR value)
{
    if (!m_bodyOpen)
        return;
    // The escaped strings are temporaries that last until the end of this statement, long enough
    // for the pointers passed.
    rtfWriteFormat(m_body, "{\\*\\docvar {%s}{%s}}", static_cast<LPCSTR>(rtfEscape(name)),
                   static_cast<LPCSTR>(rtfEscapeVariable(value)));
    rtfWriteLineEnd(m_body);
}

void CRtfWriter::WriteShape(CRtfShape& shape)
{
    if (!m_pageOpen || !m_bodyOpen)
        repThrowError(kRtfOutOfSequence, 5190081);
    shape.Write(m_body, *this, nullptr);
}

int CRtfWriter::FindOrAddFont(LPCSTR faceName)
{
    // Cleaned before the comparison, so "Arial;" and "Arial" share one number.
    const CString cleaned = rtfCleanFaceName(faceName);
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == cleaned)
            return int(i);
    m_fonts.push_back(cleaned);
    return int(m_fonts.size() - 1);
}

int CRtfWriter::FindOrAddColor(COLORREF colour)
{
    for (size_t i = 0; i < m_colours.size(); ++i)
        if (m_colours[i] == colour)
            return int(i + 1);
    m_colours.push_back(colour);
    // After the append the size equals the new index + 1, the same numbering as in the loop: the
    // first colour gets 1.
    return int(m_colours.size());
}
