// The four movie sources and the movie command that picks one.
#include "movie_source.h"

#include <afx/commdlg.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/stacks.h>
#include <windows.h>
#include <zylbase/image_buffers.h>
#include <zylbase/file_filters.h>
#include <zylbase/file_preview.h>
#include <zylbase/file_types.h>
#include <zylbase/image_events.h>
#include <zylbase/image_files.h>
#include <zyldb.h>
#include <zylmain/documents.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace avimaker {
namespace {

// Compared with docGetType(nullptr) in imgWriteAVI; a match commits the command to the database
// records, and neither a stack nor files are tried after it.
constexpr WORD kImageDatabaseWindow = 12;

// The selected image buffers in the image manager's order.
class BufferSelection final : public MovieSource {
public:
    // Gathers the whole selection first, so images is set even when a buffer is then rejected. An
    // empty selection still gives AMV_OK with images at 0; the shortage is reported through
    // tooFewCode. The list is appended to and load indexes it, so check runs once per source,
    // before load.
    DWORD check() override {
        for (WORD b = imgGetFirstSelectedFB(); b != 0xFFFF; b = imgGetNextSelectedFB(b)) buffers_.push_back(b);
        images = DWORD(buffers_.size());
        for (WORD b : buffers_) {
            const int type = bmpGetType(b);
            if (type == 0) return AMV_ERR_EMPTY_BUFFER;
            WORD w = 0, h = 0;
            const int bytes = bmpGetDimension(b, &w, &h);
            // The first buffer sets size, depth and type for the movie. Later ones must agree in
            // type and depth but may differ in size: 20 by 10 after 40 by 20 passes. Type is
            // compared before depth, so a 3-byte colour image after a 1-byte grey one reports the
            // type.
            if (b == buffers_.front()) {
                width = w;
                height = h;
                bytesPerPixel = DWORD(bytes);
                imageType = DWORD(type);
            } else if (DWORD(type) != imageType) {
                return AMV_ERR_TYPE_DIFFERS;
            } else if (DWORD(bytes) != bytesPerPixel) {
                return AMV_ERR_DEPTH_DIFFERS;
            }
        }
        return AMV_OK;
    }
    // The frame goes out as a copy in work, with original naming the buffer it came from. The
    // caller keeps index below images.
    DWORD load(DWORD index, WORD work, WORD& original) override {
        original = buffers_[index];
        return imgCopy(original, work) ? AMV_OK : AMV_ERR_FRAME_BUFFER;
    }
    DWORD tooFewCode() const override { return AMV_ERR_FEW_BUFFERS; }
    UINT titleId() const override { return 701; }
    bool fromBuffers() const override { return true; }
    bool copiesCalibration() const override { return true; }

private:
    std::vector<WORD> buffers_;
};

// The frames of a stack; its current frame comes back at the end.
class StackFrames final : public MovieSource {
public:
    // Notes the current frame before load can move it; finish needs the old value.
    explicit StackFrames(WORD stack) : stack_(stack), current_(bmpGetFrame(stack)) {}
    DWORD check() override {
        if (!bmpIsStack(stack_)) return AMV_ERR_NO_STACK;
        WORD w = 0, h = 0;
        bytesPerPixel = DWORD(bmpGetDimension(stack_, &w, &h));
        width = w;
        height = h;
        imageType = DWORD(bmpGetType(stack_));
        images = DWORD(bmpGetFrameCount(stack_));
        return AMV_OK;
    }
    // One frame as an image of its own.
    DWORD load(DWORD index, WORD work, WORD& original) override {
        original = stack_;
        // bmpCopy takes no frame number, so the wanted frame has to be made current before the
        // copy. That moves the stack's own current frame, which is why finish exists.
        if (!bmpSetFrame(stack_, int(index))) return AMV_ERR_FRAME_BUFFER;
        const int bytes = int(bytesPerPixel);
        // The depth is passed in bits, bytesPerPixel times 8: 1 byte gives 8 and 3 bytes give 24.
        // The image must exist in work before pixels, colour table and display map can be copied
        // to it.
        if (!bmpCreate(work, int(width), int(height), bytes * 8, int(imageType)) || !bmpCopy(stack_, work))
            return AMV_ERR_FRAME_BUFFER;
        bmpCopyLUT(stack_, work);
        WORD low = 0, high = 0;
        if (bytes == 2 && bmpGetDisplayMap(stack_, &low, &high)) bmpSetDisplayMap(work, low, high, 0);
        return AMV_OK;
    }
    DWORD tooFewCode() const override { return AMV_ERR_NO_STACK; }
    UINT titleId() const override { return 0; }
    bool fromBuffers() const override { return true; }
    void finish() override {
        // A negative current_ names no frame, so there is nothing to set back.
        if (current_ >= 0) bmpSetFrame(stack_, current_);
    }

private:
    WORD stack_;
    int current_;
};

// Image files, loaded one by one.
class FileSelection final : public MovieSource {
public:
    explicit FileSelection(std::vector<std::string> files) : files_(std::move(files)) {}
    // Opens only the first file and takes size, depth and type from it; the others are first read
    // in load. With fewer than two files nothing is loaded, and the count alone tells the caller
    // of the shortage.
    DWORD check() override {
        images = DWORD(files_.size());
        if (images < 2) return AMV_OK;
        // The 2 by 2 buffer is just a place for imgLoad to put the image; the dimension is read
        // after loading and so is the file's. Both branches reach imgFree, so a failed load gives
        // the buffer back too.
        const WORD probe = imgAlloc(2, 2, 1);
        if (probe == 0xFFFF) return AMV_ERR_FRAME_BUFFER;
        DWORD result = AMV_OK;
        if (!imgLoad(probe, files_.front().c_str())) {
            result = AMV_ERR_LOAD_IMAGE;
        } else {
            WORD w = 0, h = 0;
            bytesPerPixel = DWORD(bmpGetDimension(probe, &w, &h));
            width = w;
            height = h;
            imageType = DWORD(bmpGetType(probe));
        }
        imgFree(probe);
        return result;
    }
    DWORD load(DWORD index, WORD work, WORD& original) override {
        // 0xFFFF says that no image buffer stands behind this frame.
        original = 0xFFFF;
        return imgLoad(work, files_[index].c_str()) ? AMV_OK : AMV_ERR_LOAD_IMAGE;
    }
    DWORD tooFewCode() const override { return AMV_ERR_FEW_FILES; }
    UINT titleId() const override { return 703; }

private:
    std::vector<std::string> files_;
};

// The selected records of the image database, walked twice: once to check
// them, once to load their images.
class DatabaseSelection final : public MovieSource {
public:
    DWORD check() override {
        const SelectionWalk& walk = selectionWalk();
        if (!walk.bound()) return AMV_ERR_DATABASE;
        tagDBSELREC record{};
        // A null handle leaves nothing to close. Once the handle is valid, every way out of the
        // loop, the break included, passes walk.close.
        const UINT_PTR handle = walk.first(&record, 0);
        if (!handle) return AMV_OK;  // no selection: too few images
        DWORD result = AMV_OK;
        std::string firstType;
        DWORD firstBits = 0;
        bool more = true;
        for (DWORD n = 0; more && result == AMV_OK; ++n) {
            records_.push_back(record);
            char name[81] = "";
            int x = 0, y = 0, bits = 0;
            char type[81] = "";
            int previous = -1;
            // The chain stops at the first failure and its order matters: the old position must be
            // read before dbMoveTo changes it, and it is put back after the last field, unless it
            // was negative.
            if (dbGetPosition(record.recordset, &previous) != 0 || dbMoveTo(record.recordset, record.position) != 0 ||
                dbGetField(record.recordset, "Record Name", name, int(sizeof name - 1)) != 0 ||
                dbGetField(record.recordset, "X-Resolution", &x) != 0 ||
                dbGetField(record.recordset, "Y-Resolution", &y) != 0 ||
                dbGetField(record.recordset, "Bits per Pixel", &bits) != 0 ||
                dbGetField(record.recordset, "Image Type", type, int(sizeof type - 1)) != 0 ||
                (previous >= 0 && dbMoveTo(record.recordset, previous) != 0)) {
                result = AMV_ERR_DATABASE;
                break;
            }
            if (n == 0) {
                width = DWORD(x);
                height = DWORD(y);
                // Depths are compared in bits, because bytes would hide a difference: 8 and 12
                // bits both give a bytesPerPixel of 1.
                firstBits = DWORD(bits);
                firstType = type;
                bytesPerPixel = DWORD(bits) / 8;
                imageType = typeCode(type);
                if (imageType == 0) result = AMV_ERR_WRONG_TYPE;
            } else if (DWORD(bits) != firstBits) {
                result = AMV_ERR_DEPTH_DIFFERS;
            } else if (firstType != type) {
                result = AMV_ERR_TYPE_DIFFERS;
            }
            more = walk.next(handle, &record) != 0;
        }
        walk.close(handle);
        images = DWORD(records_.size());
        return result;
    }
    DWORD load(DWORD index, WORD work, WORD& original) override {
        original = 0xFFFF;
        const tagDBSELREC& record = records_[index];
        char path[MAX_PATH] = "";
        // dbGetField reads from the current record, so the move comes first. The length passed
        // leaves one byte of path for the terminator.
        if (dbMoveTo(record.recordset, record.position) != 0 ||
            dbGetField(record.recordset, "Image Path", path, int(sizeof path - 1)) != 0)
            return AMV_ERR_DATABASE;
        return imgLoad(work, path) ? AMV_OK : AMV_ERR_LOAD_IMAGE;
    }
    DWORD tooFewCode() const override { return AMV_ERR_FEW_RECORDS; }
    UINT titleId() const override { return 702; }

private:
    // Turns the database's type names into the numbers that the other sources get from bmpGetType.
    // The match is exact, so "mono" gives 0, which check reports as AMV_ERR_WRONG_TYPE when it is
    // the first record's type.
    static DWORD typeCode(const std::string& type) {
        if (type == "Mono") return 256;
        if (type == "RGB") return 512;
        if (type == "Palette") return 1536;
        return 0;
    }
    std::vector<tagDBSELREC> records_;
};

// The folder slot the movie's file choice remembers.
constexpr WORD kMovieFolderSlot = 14;

// The image files the user chooses, in the order of the dialog's
// selection; false when the choice was cancelled.
bool chooseImageFiles(LPCSTR directory, std::vector<std::string>& files) {
    const std::string filter = sysGetDialogFilter(SYSFF_IMAGE_FILES);
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST |
                           OFN_ENABLETEMPLATE | OFN_ENABLEHOOK,
                       filter.c_str());
    const std::string title = text(704), okText = text(705);
    dialog.m_strTitle = title.c_str();
    // The base library's preview beside the files; its hook labels OK.
    dialog.m_ofn.hInstance = dlgGetPreviewInstance();
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_PREVIEW);
    dialog.m_ofn.lpfnHook = &dlgPreviewHookProc;
    prvSetOKButtonText(okText.c_str());
    char remembered[MAX_PATH] = "";
    // A directory from the caller wins, and the remembered folder is then not even read.
    if (!directory) sysGetDlgDir(kMovieFolderSlot, 0, remembered, sizeof remembered);
    dialog.m_strInitialDir = directory ? directory : remembered;
    const INT_PTR answer = dialog.DoModal();
    // Cleared before the answer is looked at, so the label is taken back after a cancel as well as
    // after OK.
    prvSetOKButtonText(nullptr);
    if (answer != IDOK) return false;
    POSITION position = dialog.GetStartPosition();
    while (position) {
        const std::string path = static_cast<LPCSTR>(dialog.GetNextPathName(position));
        // Other files are dropped without a message. The list may therefore be shorter than the
        // choice, or empty, while the function still returns true.
        if (docIsImageFile(path.c_str(), 0, 0)) files.push_back(path);
    }
    // Reached only after OK, so a cancelled choice keeps the old folder.
    sysSetDlgDir(kMovieFolderSlot, 0, static_cast<LPCSTR>(dialog.GetFolderPath()));
    return true;
}

}  // namespace
}  // namespace avimaker

extern "C" DWORD imgWriteAVIFromFBSelection(void) {
    avimaker::BufferSelection source;
    return avimaker::writeMovieFrom(source, nullptr);
}

extern "C" DWORD imgWriteAVIFromDBSelection(void) {
    avimaker::DatabaseSelection source;
    return avimaker::writeMovieFrom(source, nullptr);
}

extern "C" DWORD imgWriteAVIFromFileSelection(LPCSTR directory) {
    std::vector<std::string> files;
    if (!avimaker::chooseImageFiles(directory, files)) return AMV_CANCELLED;
    avimaker::FileSelection source(std::move(files));
    return avimaker::writeMovieFrom(source, nullptr);
}

extern "C" int imgWriteAVIFromStack(WORD buffer, LPCSTR path) {
    // Both 0 and 0xFFFF stand for the displayed buffer. This is settled before the source is
    // built, since its constructor already asks for the current frame.
    if (buffer == 0 || buffer == 0xFFFF) buffer = opGetDisplay();
    avimaker::StackFrames source(buffer);
    // The code shrinks to 1 or 0, so a caller can't tell a cancelled movie from a failed one.
    return avimaker::writeMovieFrom(source, path) == AMV_OK;
}

extern "C" int imgWriteAVI(void) {
    using namespace avimaker;
    // The first match wins: several selected buffers, then the database window, then a displayed
    // stack, and files as the last resort.
    if (imgAreMultiSelected()) return imgWriteAVIFromFBSelection() == AMV_OK;
    if (docGetType(nullptr) == kImageDatabaseWindow) {
        const SelectionWalk& walk = selectionWalk();
        if (!walk.bound()) return 0;
        tagDBSELREC record{};
        // This walk only asks whether a record is selected. It is closed before DatabaseSelection
        // starts its own, and without a selection the command ends with 0 instead of going on to
        // the file dialog.
        const UINT_PTR probe = walk.first(&record, 0);
        if (!probe) return 0;
        walk.close(probe);
        return imgWriteAVIFromDBSelection() == AMV_OK;
    }
    if (bmpIsStack(opGetDisplay())) return imgWriteAVIFromStack(0xFFFF, nullptr);
    return imgWriteAVIFromFileSelection(nullptr) == AMV_OK;
}
