// Filling an image frame: from an image buffer of the imaging engine (with
// the records of its database link when that can be reached) or from
// records of the active image database. The frame's record reader keeps
// where the image came from; the frame then reads the calibration, shows
// and registers the image and checks that a fixed magnification still fits
// the image area.
#include "image_frame.h"

#include "owned_picture.h"
#include "picture_blocks.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "rep_util.h"

#include "../../../archive/include/archive/links.h"
#include <kpx/buffers.h>
#include <kpx/views.h>
#include <zylmain/documents.h>

#include <algorithm>

namespace {

constexpr int kRefused = 1001;
constexpr int kEmptyBuffer = 1046;
constexpr int kImageTypeNotTaken = 2048;
constexpr WORD kNoBuffer = 0xFFFF;
constexpr UINT kStrImageTypeNotTaken = 2710;
constexpr UINT kStrImageTooLarge = 2702;
constexpr UINT kStrImageTooSmall = 2703;
// A fixed magnification may make the image at most this many times larger
// or smaller than the image area.
constexpr int kMostSizeRatio = 6;
// The image manager's page of image buffers.
constexpr int kImageManagerBuffers = 1;

// While the report shows thumbnails, the engine's views draw in mode 1.
class ThumbnailViewMode {
public:
    ThumbnailViewMode() {
        if (repGetModule().m_options.DisplayThumbnails) m_previous = viewSetMode(-1, 1);
    }
    ~ThumbnailViewMode() {
        if (m_previous >= 0) viewSetMode(-1, m_previous);
    }
    ThumbnailViewMode(const ThumbnailViewMode&) = delete;
    ThumbnailViewMode& operator=(const ThumbnailViewMode&) = delete;

private:
    int m_previous = -1;
};

// An image buffer handed over for the length of a scope.
struct TemporaryBuffer {
    WORD number = kNoBuffer;
    ~TemporaryBuffer() {
        if (number != kNoBuffer) imgFree(number);
    }
};

CZylReportModel* modelOf(CODComponent* component) {
    if (auto* own = dynamic_cast<CZylReportModel*>(component->GetModel())) return own;
    return repGetCurrentModel(TRUE);
}

int pictureModeOf(CZylReportModel* model) {
    if (model) return model->GetImageResolution();
    return repGetModule().m_options.DisplayThumbnails ? kReducedPictures : kFullPictures;
}

}  // namespace

int repImageManagerVisibleType() {
    HMODULE manager = GetModuleHandle("zylgal.dll");
    if (!manager) return 0;
    using Visible = int (*)();
    auto visible = reinterpret_cast<Visible>(GetProcAddress(manager, "tbGetVisibleType"));
    return visible ? visible() : 0;
}

// ---- whether the frame takes an image ----

int CZylReportImage::AcceptsDatabaseImage() {
    return m_picture && !GetZoomLink() && !repHasQueuedRecords() ? 1 : 0;
}

int CZylReportImage::CanTakeImage(WORD) { return AcceptsDatabaseImage(); }

int CZylReportImage::AcceptsFrameBuffer(int) {
    return repImageManagerVisibleType() == kImageManagerBuffers ? AcceptsDatabaseImage() : 0;
}

// ---- filling ----

int CZylReportImage::SetFrameBuffer(WORD buffer) {
    if (GetZoomLink() || !AcceptsFrameBuffer(buffer)) return kRefused;
    return LoadFrameBuffer(buffer);
}

int CZylReportImage::LoadFrameBuffer(WORD buffer) {
    if (GetZoomLink() || !CanTakeImage(buffer)) return kRefused;
    const int type = bmpGetType(buffer);
    if (type == 0) return kEmptyBuffer;
    if (type == kImageTypeNotTaken) {
        repMessageBox(kStrImageTypeNotTaken, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return kRefused;
    }
    // A link the image carries counts only when the image database module
    // answers for it; any failure of the query means no link.
    tagDBLINK link{};
    bool linked = false;
    try {
        linked = CRepUtil::DbGetImageDatabaseLink(buffer, &link, sizeof link) == 0;
    } catch (CException* e) {
        e->Delete();
    }
    m_reader.Reset();
    m_linkToFile = m_linkToRecord = false;
    HWND active = nullptr;
    DWORD subDocument = 0;
    if (linked) {
        link.archiveId[sizeof link.archiveId - 1] = '\0';
        link.databasePath[sizeof link.databasePath - 1] = '\0';
        active = docGetActive(&subDocument);
        // The link names a database that the image file brought along: it
        // is opened only as the report database allows (a known archive,
        // or a local database file the user agrees to). A link that cannot
        // be followed leaves the buffer as the only source.
        try {
            CZylReportModel* model = modelOf(this);
            if (!model) repThrowError(kRefused, 5060311);
            model->GetDatabase().LocateLinkedDatabase(link.archiveId, link.databasePath, 0);
            m_reader.OpenRecords({link.recordId});
            m_linkToFile = link.auxValue != 0;
            m_linkToRecord = !m_linkToFile;
        } catch (CException* e) {
            e->Delete();
            m_reader.Reset();
        }
    }
    // Opening the buffer keeps the records' ids, archive and database file.
    m_reader.OpenFrameBuffer(buffer);
    ReadCalibration();
    TakeSourceImage();
    if (active) docSetActive(active, subDocument);
    return 0;
}

int CZylReportImage::SetDatabaseImage(const std::vector<uint32_t>& recordIds) {
    if (GetZoomLink() || !AcceptsDatabaseImage()) return kRefused;
    m_reader.Reset();
    m_linkToFile = m_linkToRecord = false;
    try {
        m_reader.OpenRecords(recordIds);
        ReadCalibration();
        TakeSourceImage();
        m_reader.CloseRecordsets();
    } catch (CException*) {
        m_reader.Reset();
        throw;
    }
    return 0;
}

void CZylReportImage::ReadCalibration() {
    m_calibration.valid = 0;
    uint32_t width = 0, height = 0;
    double sizeX = 0, sizeY = 0, recorded = 0;
    KPXUNIT unitX{}, unitY{};
    m_reader.GetCalibration(&width, &height, &sizeX, &sizeY, &unitX, &unitY, &recorded, 0);
    // The calibration counts pixels in 16 bits: larger images saturate
    // rather than wrap into a tiny size.
    const auto pixels = [](uint32_t n) { return WORD(std::min<uint32_t>(n, 0xFFFF)); };
    m_calibration.SetCalibration(pixels(width), pixels(height), sizeX, sizeY, unitX, unitY, recorded);
}

int CZylReportImage::TakeSourceImage() {
    ThumbnailViewMode viewMode;
    TemporaryBuffer temporary;
    CZylReportModel* model = modelOf(this);
    if (m_picture) {
        // The picture turns and mirrors what it is given as the frame does.
        m_picture->SetPictureRotation(GetRotation());
        m_picture->SetMirror(m_mirrorX, m_mirrorY);

        HGLOBAL thumbnail = nullptr;
        m_reader.GetThumbnail(&thumbnail, 0);
        OwnedPicture ownedThumbnail(thumbnail);
        HGLOBAL shown = nullptr;
        m_picture->GetDIB(&shown);
        bool thumbnailGiven = false;
        if (!shown && thumbnail) {
            m_picture->SetDIB(ownedThumbnail.release());
            thumbnailGiven = true;
        }
        bool pictureLoaded = false;
        // A declined question or a failed query leaves the picture as it was.
        const auto take = [&](int (CZylReportImage::*registerImage)(WORD*)) {
            try {
                (this->*registerImage)(&temporary.number);
            } catch (CException*) {
                if (thumbnailGiven) m_picture->SetDIB(nullptr);
                throw;
            }
        };
        if (m_reader.IsFromFrameBuffer() && thumbnail) {
            take(&CZylReportImage::TakeBufferImage);
        } else if (m_reader.IsFromDatabase() && thumbnail) {
            take(&CZylReportImage::TakeRecordImage);
            if (pictureModeOf(model) == kFullPictures) {
                m_picture->LoadPicture(kFullPictures, TRUE);
                pictureLoaded = true;
            }
            if (temporary.number == kNoBuffer) {
                std::string path;
                const LONG key = m_picture->GetImage(FALSE);
                if (model && key != CZylReportImageComponent::kNoImage &&
                    model->GetDatabase().GetImageFile(&path, key, 0) == 0 && !path.empty())
                    ReadZScaleFromFile(path.c_str());
            } else {
                TakeZScaleFromBuffer(temporary.number);
            }
        } else {
            m_picture->Clear();
        }
        if (!thumbnailGiven && !pictureLoaded && ownedThumbnail) m_picture->SetDIB(ownedThumbnail.release());
    }
    checkFixedSize();
    UpdateZoomPictures();
    if (m_picture && temporary.number != kNoBuffer) {
        if (HGLOBAL picture = repDIBFromFrameBuffer(temporary.number, pictureModeOf(model) == kReducedPictures))
            m_picture->SetDIB(picture);
    }
    if (m_picture) m_picture->WriteThumbnail();
    return 1;
}

// A fixed or recorded magnification that makes the image more than six
// times larger or smaller than the image area is given up for the nearest
// standard magnification, after telling the user.
void CZylReportImage::checkFixedSize() {
    int fixed = 0, recorded = 0;
    GetValue(REP_PROP_FIXED_MAGNIFICATION, fixed);
    GetValue(REP_PROP_FIXED_MAGNIFICATION_RECORDED, recorded);
    if (!fixed && !recorded) return;
    if (!m_calibration.valid) return;
    CRect area;
    GetImageArea(&area);
    const double magnification = fixed ? m_calibration.fixedMagnification : m_calibration.recordedMagnification;
    RECT shown{};
    scale().GetImageRectForMagnification(magnification, frameTopLeft(), &shown);
    const CRect s(shown);
    const long long sw = s.Width(), sh = s.Height(), aw = area.Width(), ah = area.Height();
    UINT message = 0;
    if (sw > kMostSizeRatio * aw || sh > kMostSizeRatio * ah)
        message = kStrImageTooLarge;
    else if (aw > kMostSizeRatio * sw || ah > kMostSizeRatio * sh)
        message = kStrImageTooSmall;
    if (!message) return;
    repMessageBox(WORD(message), nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
    SetValue(REP_PROP_STANDARD_MAGNIFICATION, 1);
    SetValue(REP_PROP_FIXED_MAGNIFICATION, 0);
    SetValue(REP_PROP_FIXED_MAGNIFICATION_RECORDED, 0);
    if (m_picture) {
        const CRect bounds = m_picture->GetBounds();
        m_picture->SetPictureSize(bounds.Width(), bounds.Height(), FALSE);
        m_picture->SetPanOffset(0, 0);
    }
}

