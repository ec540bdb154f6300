// Metafile picture shapes: an enhanced metafile's bytes, or a metafile
// among the module's resources.
#include "rtf_pictures.h"

#include "rtf_text.h"

#include <report_shell.h>

#include <cstdio>

namespace {

// The metafile copied into a new temporary file and read back whole; the
// copy is deleted. False when no temporary file can be made or filled.
bool readThroughTemporaryFile(HENHMETAFILE metafile, std::vector<BYTE>& bytes)
{
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    const DWORD length = GetTempPath(MAX_PATH, folder);
    // GetTempPath returns the size it needs when the buffer is too short, so a length of MAX_PATH
    // or more means no folder was stored. GetTempFileName with 0 also creates the file, which is
    // why the failure below has to remove it.
    if (length == 0 || length >= MAX_PATH || GetTempFileName(folder, "Report", 0, path) == 0)
        return false;
    HENHMETAFILE copy = CopyEnhMetaFile(metafile, path);
    if (copy == nullptr) {
        std::remove(path);
        return false;
    }
    // Closes the handle of the copy, not the file on disk; the file can then be opened and
    // removed.
    DeleteEnhMetaFile(copy);
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        bytes.resize(size_t(file.GetLength()));
        // A short read throws into the handler below, which empties the bytes, removes the file
        // and passes the same exception on. The CFile is closed by then, as its scope has ended.
        if (!bytes.empty() && file.Read(bytes.data(), UINT(bytes.size())) != bytes.size())
            AfxThrowFileException(CFileException::endOfFile, -1, path);
    } catch (CException*) {
        bytes.clear();
        std::remove(path);
        throw;
    }
    std::remove(path);
    return true;
}

}  // namespace

CRtfMetafileShape::CRtfMetafileShape() { m_outline = FALSE; }

// Replaces the bytes held, unlike SetData, which keeps the first ones. A null handle changes
// nothing.
void CRtfMetafileShape::SetMetafile(HENHMETAFILE metafile)
{
    if (metafile == nullptr || readThroughTemporaryFile(metafile, m_bytes))
        return;
    // Straight from the handle, unchanged.
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    m_bytes.resize(size);
    if (size == 0 || GetEnhMetaFileBits(metafile, size, m_bytes.data()) != size)
        m_bytes.clear();
}

void CRtfMetafileShape::SetData(const BYTE* bytes, UINT count)
{
    if (m_bytes.empty() && bytes != nullptr)
        m_bytes.assign(bytes, bytes + count);
}

// After the space that ends \bin, exactly `count` raw bytes must follow. The three braces close
// the \pict, \sv and \sp groups.
void CRtfMetafileShape::writePib(CFile& file, const BYTE* bytes, UINT count)
{
    rtfWriteFormat(file, "{\\sp{\\sn pib}{\\sv {\\pict\\picwgoal%d\\pichgoal%d\\emfblip\\bin%d ", m_width, m_height,
                   int(count));
    file.Write(bytes, count);
    rtfWrite(file, "}}}");
}

void CRtfMetafileShape::Write(CFile& file, CRtfWriter&, CRtfGroupShape* parent)
{
    // The resource name wins over the bytes. A resource that cannot be loaded, or a shape with
    // neither, returns before WriteHeader, so no half-open record is left in the file.
    if (!m_resourceName.IsEmpty()) {
        const HINSTANCE module = repGetModuleHandle();
        HRSRC resource = FindResource(module, m_resourceName, "Metafile");
        HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
        const auto* bytes = static_cast<const BYTE*>(loaded != nullptr ? LockResource(loaded) : nullptr);
        if (bytes == nullptr)
            return;
        WriteHeader(file, FALSE, parent);
        WriteIntProperty("shapeType", 75, file);
        WriteIntProperty("pibFlags", 0, file);
        writePib(file, bytes, UINT(SizeofResource(module, resource)));
    } else if (!m_bytes.empty()) {
        WriteHeader(file, FALSE, parent);
        WriteIntProperty("shapeType", 1, file);
        writePib(file, m_bytes.data(), UINT(m_bytes.size()));
        rtfWriteLineEnd(file);
    } else {
        return;
    }
    WriteCommonProperties(file);
    WriteRecordEnd(file);
}

// Copies the bytes, so the source can still be written afterwards, unlike a cloned vertex path.
std::unique_ptr<CRtfShape> CRtfMetafileShape::Clone()
{
    auto copy = std::make_unique<CRtfMetafileShape>();
    copy->CopyAttributes(*this);
    copy->m_resourceName = m_resourceName;
    copy->m_bytes = m_bytes;
    return copy;
}
