// Registering the image a frame was filled with: the reader's image buffer
// or database record becomes an image of the report, copied into the
// report ("CopyImageOnInsert") or referred to where it lies. A buffer whose
// pixels no saved file holds is taken only after the user agreed.
#include "image_frame.h"

#include "linked_image_file.h"
#include "report_errors.h"
#include "report_module.h"
#include "rep_util.h"

#include "../../../archive/include/archive/links.h"
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr WORD kNoBuffer = 0xFFFF;
constexpr int kPathSize = 260;
constexpr int kDeclined = 0x400;
constexpr int kLoadFailed = 1001;
constexpr int kNoImageDatabaseModule = 1042;
constexpr UINT kStrTakeUnsavedBuffer = 536;
constexpr UINT kStrTakeUnsavedBufferOther = 577;
constexpr UINT kStrNoRecordImage = 2504;

std::string fileNameOf(WORD buffer) {
    char name[kPathSize] = "";
    imgGetFileName(buffer, name, sizeof name);
    name[sizeof name - 1] = '\0';
    return name;
}

// The frame of a stack the buffer shows (its frame property 1), else 0.
LONG stackFrameOf(WORD buffer) {
    LONG frame = 0;
    if (bmpIsStack(buffer) && !bmpGetFrameProp(buffer, bmpGetFrame(buffer), 1, &frame)) frame = 0;
    return frame;
}

}  // namespace

// The image path of the buffer's database link; `linked` tells whether the
// image carries a link at all. A missing image database module counts as
// no link.
std::string CZylReportImage::linkedImagePath(WORD buffer, bool* linked) {
    tagDBLINK link{};
    *linked = false;
    try {
        *linked = CRepUtil::DbGetImageDatabaseLink(buffer, &link, sizeof link) == 0;
    } catch (CException* e) {
        if (repErrorNumber(e) != kNoImageDatabaseModule) throw;
        e->Delete();
    }
    if (!*linked) return std::string();
    link.auxPath[sizeof link.auxPath - 1] = '\0';
    return link.auxPath;
}

int CZylReportImage::TakeBufferImage(WORD* temporary) {
    *temporary = kNoBuffer;
    if (!m_picture) repThrowError(kLoadFailed, 5060303);
    uint32_t source = 0;
    m_reader.GetFrameBuffer(&source);
    WORD buffer = WORD(source);
    if (repGetModule().m_options.CopyImageOnInsert) {
        // A stack is registered from a copy of its own, handed back.
        if (bmpIsStack(buffer)) {
            const WORD copy = imgAlloc(1, 1, 1);
            if (copy != kNoBuffer) {
                *temporary = copy;
                imgCopy(buffer, copy);
                imgSetFileName(copy, "");
                buffer = copy;
            }
        }
        m_picture->AddImageFromFrameBuffer(buffer);
    } else {
        BOOL taken = FALSE;
        char path[kPathSize] = "";
        const int confirmed = ConfirmBufferSource(buffer, &taken, path, sizeof path, 0);
        if (confirmed == kDeclined) repThrowError(kReportErrorSilent | kDeclined, 5060301, "");
        if (confirmed != 0) repThrowError(confirmed, 5060302);
        if (!taken) {
            const LONG frame = stackFrameOf(buffer);
            if (m_linkToFile) {
                addLinkedImageFile(buffer, frame);
            } else if (m_linkToRecord) {
                m_picture->AddLinkedImage(firstRecord(), m_reader.GetArchiveId().c_str(),
                                          m_reader.GetDatabasePath().c_str(), frame);
            } else {
                m_picture->AddImageFileFrame(path, frame);
            }
        }
    }
    TakeZScaleFromBuffer(buffer);
    return 0;
}

LONG CZylReportImage::firstRecord() const {
    const std::vector<uint32_t>& records = m_reader.GetRecordIds();
    return records.empty() ? 0 : LONG(records.front());
}

void CZylReportImage::addLinkedImageFile(WORD buffer, LONG frame) {
    bool linked = false;
    std::string image = linkedImagePath(buffer, &linked);
    if (image.empty()) image = fileNameOf(buffer);
    m_picture->AddLinkedImageFile(firstRecord(), m_reader.GetArchiveId().c_str(), m_reader.GetDatabasePath().c_str(),
                                  image.c_str(), frame);
}

int CZylReportImage::TakeRecordImage(WORD* temporary) {
    *temporary = kNoBuffer;
    if (!m_picture) repThrowError(kLoadFailed, 5060285);
    const LONG record = firstRecord();
    uint32_t source = 0;
    m_reader.GetFrameBuffer(&source);
    const WORD buffer = WORD(source);
    if (!repGetModule().m_options.CopyImageOnInsert) {
        if (m_linkToFile) {
            addLinkedImageFile(buffer, stackFrameOf(buffer));
        } else {
            uint32_t frame = 0;
            if (m_reader.GetImageFrameProperty(&frame) != 0) frame = 0;
            m_picture->AddLinkedImage(record, m_reader.GetArchiveId().c_str(), m_reader.GetDatabasePath().c_str(),
                                      LONG(frame));
        }
        m_picture->ShowRegisteredImage();
        return 0;
    }

    std::string file;
    char path[kPathSize] = "";
    int size = sizeof path;
    if (m_linkToFile) {
        bool linked = false;
        const std::string image = linkedImagePath(buffer, &linked);
        if (linked && !image.empty()) {
            const int failed = CRepUtil::DbGetDocumentPath(path, &size, record);
            if (failed) repThrowError(failed, 5060281, MAKEINTRESOURCE(kStrNoRecordImage));
            path[sizeof path - 1] = '\0';
            file = repLinkedImageFile(path, image);
        } else {
            file = fileNameOf(buffer);
        }
    } else {
        const int failed = CRepUtil::DbGetImagePath(path, &size, record);
        if (failed) repThrowError(failed, 5060282, MAKEINTRESOURCE(kStrNoRecordImage));
        path[sizeof path - 1] = '\0';
        file = path;
    }
    if (!file.empty() && mtifGetIFDCount(file.c_str()) >= 2) {
        const WORD pages = imgAlloc(1, 1, 1);
        if (pages != kNoBuffer) {
            *temporary = pages;
            // The record stands for the file's first page only.
            if (!mtifLoadImage(pages, file.c_str(), 0)) return kLoadFailed;
            imgSetFileName(pages, "");
            m_picture->AddImageFromFrameBuffer(pages);
            return 0;
        }
    }
    m_picture->AddImageFile(file.c_str());
    return 0;
}

int CZylReportImage::ConfirmBufferSource(WORD buffer, BOOL* taken, LPSTR path, int size, int kind) {
    if (!m_picture) repThrowError(kLoadFailed, 5060291);
    const std::string name = fileNameOf(buffer);
    // A buffer that shows its file unchanged is registered by that file;
    // any other is taken with its current pixels, once the user agrees.
    if (name.empty() || imgGetProp(buffer, IMGPROP_MODIFIED) != 0) {
        char text[512];
        std::snprintf(text, sizeof text, static_cast<LPCSTR>(repLoadString(kind ? kStrTakeUnsavedBufferOther : kStrTakeUnsavedBuffer)),
                      unsigned(buffer));
        if (repMessageBox(0, text, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES) return kDeclined;
        imgSetFileName(buffer, "");
        try {
            m_picture->AddImageFromFrameBuffer(buffer);
        } catch (CException*) {
            imgSetFileName(buffer, name.c_str());
            throw;
        }
        imgSetFileName(buffer, name.c_str());
        if (taken) *taken = TRUE;
    }
    if (path && size > 0) {
        std::strncpy(path, name.c_str(), size_t(size) - 1);
        path[size - 1] = '\0';
    }
    return 0;
}
