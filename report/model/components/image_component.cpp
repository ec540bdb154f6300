// The picture component: its shape, stored form, picture, mirroring and
// rotation, and the part of the picture its bounds show.
#include "image_component.h"

#include "owned_picture.h"
#include "picture_blocks.h"
#include "picture_layout.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "serial_block.h"

#include <afx/archive.h>
#include <afx/file.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace {

constexpr uint32_t kImageComponentSchema = 3;
// The header and the image key.
constexpr uint32_t kImageBlockSize = kSerialBlockHeaderSize + 4;
// The kit value every picture component carries (1).
constexpr DWORD kPictureKitValue = 44;
// Width or height that Create takes for -1.
constexpr int kPictureDefaultExtent = 100;
// The largest pan or virtual size a stored picture may give: a kilometre in
// page units.
constexpr int kPictureMaxExtent = 10000000;

constexpr LONG kPictureNoLockToFit = 5020041;
constexpr LONG kDamagedPictureBlock = 5020062;

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, so the positive pan x and the negative pan y
// round alike.
int roundPanHalfAway(double value) { return int(std::lround(value)); }

// Whether the archive writes the page file of the report that holds the
// component (not the clipboard, an undo record or a component template):
// page files lie in "Pages" of the report's companion folder.
bool writesPageFile(CArchive& ar, CZylReportModel* model) {
    CFile* file = ar.GetFile();
    if (!model || !file || !ar.IsStoring()) return false;
    std::string folder;
    model->GetDatabase().GetFilesFolder(folder);
    const CString written = file->GetFilePath();
    if (folder.empty() || written.IsEmpty()) return false;
    const std::filesystem::path pages = (std::filesystem::path(folder) / "Pages").lexically_normal();
    // Only the folder directly holding the file counts, so a file in a subfolder of "Pages" is not
    // a page file. Both sides are normalised first, so that separators and dot parts do not
    // matter.
    return std::filesystem::path(written.GetString()).parent_path().lexically_normal() == pages;
}

}  // namespace

IMPLEMENT_SERIAL(CZylReportImageComponent, CODPolygonComponent, kImageComponentSchema | VERSIONABLE_SCHEMA)

CZylReportImageComponent::CZylReportImageComponent() = default;

CZylReportImageComponent::~CZylReportImageComponent() { replacePicture(nullptr); }

CString CZylReportImageComponent::GetType() const { return "Picture"; }

int CZylReportImageComponent::Create(int left, int top, int right, int bottom) {
    int width = right - left, height = bottom - top;
    if (width == -1) width = kPictureDefaultExtent;
    if (height == -1) height = kPictureDefaultExtent;
    int x = 0, y = 0;
    if (GetPointCount() > 3) {
        // Centred on the old shape (halved with the sign kept, so that a
        // new shape larger than the old one stays centred too).
        const CPoint first = GetPoint(0), third = GetPoint(2);
        // An old shape from 0 to 100 and a new width of 300 give 0 + (100 - 300) / 2 = -100: the
        // new shape spans -100 to 200, still around 50.
        x = first.x + (third.x - first.x - width) / 2;
        y = first.y + (third.y - first.y - height) / 2;
    }
    SetPoints({CPoint(x, y), CPoint(x + width, y), CPoint(x + width, y + height), CPoint(x, y + height)});
    SetValue(kPictureKitValue, 1);
    SetValue(REP_PROP_PAN_X, m_panX);
    SetValue(REP_PROP_PAN_Y, m_panY);
    // The virtual size starts as the bounds the kit reports for the new points, so the picture is
    // exactly as large as the frame. The pan offsets are stored as they stand.
    const CRect bounds = GetBounds();
    m_pictureWidth = bounds.Width();
    m_pictureHeight = bounds.Height();
    SetValue(REP_PROP_VIRTUAL_WIDTH, m_pictureWidth);
    SetValue(REP_PROP_VIRTUAL_HEIGHT, m_pictureHeight);
    return 1;
}

void CZylReportImageComponent::Serialize(CArchive& ar) {
    CODPolygonComponent::Serialize(ar);
    if (ar.IsStoring()) {
        repWriteBlockHeader(ar, kImageComponentSchema, kImageBlockSize);
        ar << DWORD(m_imageKey);
        // The flag is cleared only after WriteThumbnail returns, so an error there leaves the
        // thumbnail pending for the next save. Saving to any other archive leaves it pending too.
        if (m_imageKey != kNoImage && m_picture && m_thumbnailPending && writesPageFile(ar, pageModel())) {
            WriteThumbnail();
            m_thumbnailPending = FALSE;
        }
        return;
    }
    // Streams older than the block hold the key alone.
    uint32_t schema = 0, size = 0;
    const bool block = repReadBlockHeader(ar, schema, size);
    if (block) repCheckBlockSize(ar, size, kImageBlockSize, kDamagedPictureBlock);
    DWORD key = 0;
    ar >> key;
    // A block may be longer than the part known here; what follows the key is skipped, so that the
    // archive stands at the next object.
    if (block) repSkipBlockRest(ar, size, kImageBlockSize);
    m_imageKey = LONG(key);
    m_shownKey = m_imageKey;
    // The base class has read the transformation by now. Taking the rotation from it means that
    // the next TurnToTransform finds no difference and does not turn the picture a second time.
    m_rotation = TransformAngle(GetTransform());
    // Pan and size come from the page file: values no page can hold are
    // damage (they would overflow the picture rectangle).
    for (const auto& [id, field] : {std::pair{REP_PROP_PAN_X, &m_panX}, std::pair{REP_PROP_PAN_Y, &m_panY},
                                    std::pair{REP_PROP_VIRTUAL_WIDTH, &m_pictureWidth},
                                    std::pair{REP_PROP_VIRTUAL_HEIGHT, &m_pictureHeight}}) {
        int value = 0;
        // A property the stream does not carry leaves its field unchanged. Negative sizes pass the
        // range check below; GetSourceRect later replaces sizes of 0 or less by the bounds.
        if (!GetValue(id, value)) continue;
        if (value < -kPictureMaxExtent || value > kPictureMaxExtent) repThrowError(1001, kDamagedPictureBlock);
        *field = value;
    }
}

void CZylReportImageComponent::Scale(float sx, float sy, float anchorX, float anchorY) {
    CODPolygonComponent::Scale(sx, sy, anchorX, anchorY);
    if (!m_picture) return;
    // Any factor other than exactly -1 leaves the pixels alone. The two tests are independent:
    // with both factors -1 the picture is mirrored twice, which amounts to a half turn.
    if (sx == -1.0f) replacePicture(repMirrorDIB(m_picture, TRUE));
    if (sy == -1.0f) replacePicture(repMirrorDIB(m_picture, FALSE));
}

// ---- the picture ----

void CZylReportImageComponent::replacePicture(HGLOBAL block) {
    // The component owns its block, so the old one is freed here. The comparison lets a caller
    // pass the held block again without freeing the picture it is about to keep.
    if (m_picture && m_picture != block) GlobalFree(m_picture);
    m_picture = block;
}

// Returns a new block and leaves the given one to the caller; with neither factor -1 it returns
// null, on which SetDIB keeps what it has. With both factors -1 the second mirroring works on the
// result of the first.
HGLOBAL CZylReportImageComponent::applyMirror(HGLOBAL block) const {
    OwnedPicture mirrored;
    if (m_mirrorX == -1) mirrored.reset(repMirrorDIB(block, TRUE));
    if (m_mirrorY == -1) mirrored.reset(repMirrorDIB(mirrored ? mirrored.get() : block, FALSE));
    return mirrored.release();
}

int CZylReportImageComponent::GetDIB(HGLOBAL* block) const {
    if (block) *block = m_picture;
    return 0;
}

// Ownership of the block passes to the component, and the handle may be freed here once a turned
// or mirrored copy replaces it, so callers must not use it afterwards. Turning comes before
// mirroring: for quarter turns the other order gives a different picture.
void CZylReportImageComponent::SetDIB(HGLOBAL block) {
    replacePicture(block);
    if (m_picture) {
        // Pictures of a detail zoom come turned from their source.
        const int angle = GetZoomLink() ? 0 : m_rotation;
        if (HGLOBAL turned = repRotateDIB(m_picture, angle)) replacePicture(turned);
        if (HGLOBAL mirrored = applyMirror(m_picture)) replacePicture(mirrored);
    }
    // Set even when the block is null; Serialize also tests m_picture, so an empty component
    // writes no thumbnail and the flag waits for a picture.
    m_thumbnailPending = TRUE;
}

void CZylReportImageComponent::Clear() {
    SetDIB(nullptr);
    m_imageKey = kNoImage;
    m_shownKey = kNoImage;
}

// Only the signs are kept, and 0 counts as 1. The held picture is not touched: the factors take
// effect when SetDIB next takes a block.
void CZylReportImageComponent::SetMirror(int x, int y) {
    m_mirrorX = x < 0 ? -1 : 1;
    m_mirrorY = y < 0 ? -1 : 1;
}

LONG CZylReportImageComponent::GetImage(BOOL fallback) const {
    // The source is asked with the same flag, so the search goes on along a chain of zooms until a
    // picture has a key or has no further source.
    if (fallback && (m_imageKey == 0 || m_imageKey == kNoImage))
        if (const CZylReportImageComponent* source = GetZoomSourcePicture()) return source->GetImage(fallback);
    return m_imageKey;
}

CODComponent* CZylReportImageComponent::GetZoomLink() const { return m_holder ? m_holder->GetZoomLink() : nullptr; }

CZylReportImageComponent* CZylReportImageComponent::GetZoomSourcePicture() const {
    return m_holder ? m_holder->GetZoomSourcePicture() : nullptr;
}

CZylReportModel* CZylReportImageComponent::pageModel() const {
    if (auto* own = dynamic_cast<CZylReportModel*>(GetModel())) return own;
    // A component that does not lie in a report model, so that the cast gives null, falls back to
    // the current model.
    return repGetCurrentModel(TRUE);
}

CZylReportDatabase& CZylReportImageComponent::database() const {
    if (CZylReportModel* model = pageModel()) return model->GetDatabase();
    return *repGetCurrentDatabase(FALSE);
}

int CZylReportImageComponent::pictureMode() const {
    if (const CZylReportModel* model = pageModel()) return model->GetImageResolution();
    return repGetModule().m_options.DisplayThumbnails ? kReducedPictures : kFullPictures;
}

// ---- the visible part ----

CRect CZylReportImageComponent::sourceRect() const {
    // The picture hangs on the lower left corner of the bounds: pan x moves it left, a negative
    // pan y moves it down. Bounds with left 100 and bottom 200, pan (30, -20) and size 300 x 400
    // give left 70, top -180, right 370, bottom 220.
    const CRect b = GetBounds();
    return CRect(b.left - m_panX, b.bottom - m_panY - m_pictureHeight, b.left - m_panX + m_pictureWidth,
                 b.bottom - m_panY);
}

void CZylReportImageComponent::GetSourceRect(RECT* out, BOOL cover) {
    const CRect bounds = GetBounds();
    // Without a usable size the picture is taken to fill the bounds, with no pan. Only the fields
    // change here, not the stored properties.
    if (m_pictureWidth <= 0 || m_pictureHeight <= 0) {
        m_pictureWidth = bounds.Width();
        m_pictureHeight = bounds.Height();
        m_panX = m_panY = 0;
    }
    // Must come before the rectangle is computed, because a turn can swap width and height and
    // move the pan offsets.
    syncRotation();
    CRect picture = sourceRect();
    const CRect now = GetBounds();
    if (cover && (picture.left > now.left || picture.top > now.top || picture.right < now.right ||
                  picture.bottom < now.bottom)) {
        picture.left = std::min(picture.left, now.left);
        picture.top = std::min(picture.top, now.top);
        picture.right = std::max(picture.right, now.right);
        picture.bottom = std::max(picture.bottom, now.bottom);
        // Scaling the size also scales and clamps the pan offsets, so the rectangle is computed
        // anew from the fields instead of returning the widened one.
        SetPictureSize(picture.Width(), picture.Height(), TRUE);
        picture = sourceRect();
    }
    if (out) *out = picture;
}

void CZylReportImageComponent::SetPanOffset(int x, int y) {
    const CRect bounds = GetBounds();
    const int bw = bounds.Width(), bh = bounds.Height();
    if (x < 0) x = 0;
    if (y > 0) y = 0;
    // Pan x runs from 0 to picture width less bounds width: for 300 in bounds of 100, 250 becomes
    // 200. An offset of 0 is let through when the picture is narrower than the bounds, where that
    // limit is negative. Pan y mirrors this with negative values.
    if ((x > m_pictureWidth - bw && x != 0) || x > m_pictureWidth) x = m_pictureWidth - bw;
    if ((y < bh - m_pictureHeight && y != 0) || y < -m_pictureHeight) y = bh - m_pictureHeight;
    m_panX = x;
    m_panY = y;
    SetValue(REP_PROP_PAN_X, m_panX);
    SetValue(REP_PROP_PAN_Y, m_panY);
}

void CZylReportImageComponent::SetPanPosition(int x, int y) {
    const CRect bounds = GetBounds();
    const int bw = bounds.Width(), bh = bounds.Height();
    if (m_pictureWidth == 0 && m_pictureHeight == 0) {
        SetPictureSize(bw, bh, FALSE);
        m_panX = m_panY = 0;
    }
    x = std::max(x, 0);
    y = std::min(y, 0);
    // For a picture narrower than the bounds this goes below 0 and SetPanOffset brings it back: 80
    // in 100 turns x = 10 into -20 and then into 0. Such a picture therefore ends up without pan.
    if (x > m_pictureWidth - bw) x = m_pictureWidth - bw;
    if (y < bh - m_pictureHeight) y = bh - m_pictureHeight;
    SetPanOffset(x, y);
}

void CZylReportImageComponent::SetPictureSize(int width, int height, BOOL scale) {
    const CRect bounds = GetBounds();
    // Only a size smaller than the bounds in both directions is replaced; one that is short in a
    // single direction is kept.
    if (bounds.Width() > width && bounds.Height() > height) {
        width = bounds.Width();
        height = bounds.Height();
    }
    int panX = 0, panY = 0;
    if (scale) {
        if (m_pictureWidth <= 0 || m_pictureHeight <= 0) {
            m_pictureWidth = bounds.Width();
            m_pictureHeight = bounds.Height();
        }
        // A size still 0 (bounds without extent) has no offsets to scale.
        if (m_pictureWidth > 0) panX = roundPanHalfAway(double(m_panX) * width / m_pictureWidth);
        if (m_pictureHeight > 0) panY = roundPanHalfAway(double(m_panY) * height / m_pictureHeight);
        // The offsets are scaled with the old size, so this happens before the new one is stored:
        // pan 50 of width 200 becomes 75 at width 300. In a direction where the picture does not
        // reach beyond the bounds, no pan is left.
        if (bounds.Width() >= width) panX = 0;
        if (bounds.Height() >= height) panY = 0;
    }
    m_pictureWidth = width;
    m_pictureHeight = height;
    SetValue(REP_PROP_VIRTUAL_WIDTH, m_pictureWidth);
    SetValue(REP_PROP_VIRTUAL_HEIGHT, m_pictureHeight);
    // SetPanOffset clamps against the fields, so the new size must already be in them. Without
    // `scale` the old offsets stay, and the caller has to set fitting ones, as turnBy and
    // SetPanPosition do.
    if (scale) SetPanOffset(panX, panY);
}

void CZylReportImageComponent::moveAndSize(const CRect& target) {
    // Rounding in the kit can leave the bounds a unit off the first time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const CRect bounds = GetBounds();
        if (bounds == target) return;
        if (bounds.Width() > 0 && bounds.Height() > 0) {
            // The kit's scaling is called directly, past this class's own Scale, so that fitting
            // never mirrors the pixels. It holds the top left corner, which MoveTo then brings to
            // the target.
            CODPolygonComponent::Scale(float(target.Width()) / float(bounds.Width()),
                                       float(target.Height()) / float(bounds.Height()), float(bounds.left),
                                       float(bounds.top));
            MoveTo(target.TopLeft());
        } else {
            // Bounds without width or height offer nothing to divide by, so the shape is rebuilt
            // from the target's corners. The old transformation is dropped, since it would
            // otherwise act on the new points.
            SetTransform(CODTransform());
            SetPoints({target.TopLeft(), CPoint(target.right, target.top), target.BottomRight(),
                       CPoint(target.left, target.bottom)});
        }
    }
}

void CZylReportImageComponent::FitIntoRect(RECT* out, int left, int top, int right, int bottom, BOOL query) {
    CRect result(left, top, right, bottom);
    if (m_picture) {
        LockedPicture picture(m_picture);
        if (!picture.valid()) repThrowError(1001, kPictureNoLockToFit);
        const RECT natural{left, top, left + picture.layout().width - 1, top + picture.layout().height - 1};
        const RECT target{left, top, right, bottom};
        result = repFitRect(&natural, &target);
        if (!query) {
            // A very long or flat picture can shrink to no extent in one direction; it gets one
            // unit so that the component keeps an area. A query returns the fitted rectangle
            // without this correction.
            if (result.Width() == 0) ++result.right;
            if (result.Height() == 0) ++result.bottom;
            moveAndSize(result);
        }
    } else {
        if (result.Width() < 1) result.right = result.left + 1;
        if (result.Height() < 1) result.bottom = result.top + 1;
        moveAndSize(result);
    }
    if (out) *out = result;
}

// ---- rotation ----

int CZylReportImageComponent::TransformAngle(const CODTransform& transform) {
    // The kit counts counter-clockwise; pictures turn clockwise. Taken into
    // (-1800, 1800].
    int angle = (3600 - transform.GetAngle()) % 3600;
    // A kit angle of 900 gives 2700 and so -900, a quarter turn counter-clockwise; 2700 gives 900.
    if (angle > 1800) angle -= 3600;
    const float sx = transform.GetScaleX(), sy = transform.GetScaleY();
    // Mirroring reverses the sense of the turn: the y scale decides for quarter turns, the x scale
    // otherwise. Angles between the quarter turns end as 0 or 1800, so the result is 0, 900 or
    // 1800, the latter two with either sign.
    if (angle == 900 || angle == -900) return sy < 0 ? -angle : angle;
    if (angle == 1800) return sx < 0 ? -angle : angle;
    return sx < 0 ? 1800 : 0;
}

void CZylReportImageComponent::TurnToTransform() {
    const int angle = TransformAngle(GetTransform());
    if (angle == m_rotation) return;
    turnBy(angle - m_rotation);
    // Recorded only after the turn went through: if turnBy throws, the old rotation stays and the
    // next call tries again.
    m_rotation = angle;
}

// For callers such as GetSourceRect, which drawing uses: a failed turn is reported and the picture
// goes on with its former rotation instead of breaking off the caller.
void CZylReportImageComponent::syncRotation() {
    try {
        TurnToTransform();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportImageComponent::ApplyRotation() {
    syncRotation();
    if (CZylReportImageComponent* source = GetZoomSourcePicture()) source->ApplyRotation();
}

void CZylReportImageComponent::turnBy(int difference) {
    const CRect b = GetBounds();
    const int x = m_panX, y = m_panY, w = m_pictureWidth, h = m_pictureHeight;
    int turn = 0, newX = x, newY = y, newW = w, newH = h;
    if (difference == 900 || difference == -2700) {
        turn = 900;
        std::swap(newW, newH);
        // The bounds are already the turned ones; the old lower edge is now the left one and the
        // old right edge the lower one. A picture of 300 x 200 with pan (30, -20) in bounds now
        // 100 x 150 gets pan x 20 and pan y 150 - 300 + 30 = -120.
        newX = -y;
        newY = b.Height() - w + x;
    } else if (difference == 2700 || difference == -900) {
        turn = 2700;
        std::swap(newW, newH);
        // The other way round, the old upper edge becomes the left one and the old left edge the
        // lower one: the same numbers give pan x -20 + 200 - 100 = 80 and pan y -30.
        newX = y + h - b.Width();
        newY = -x;
    } else if (difference == 1800 || difference == -1800) {
        turn = 1800;
        newX = w - b.Width() - x;
        newY = b.Height() - h - y;
    } else {
        // A step from -1800 to 1800 is a difference of 3600, a full turn, and needs no change to
        // pixels or offsets.
        return;
    }
    // The pixels first: a picture that cannot be turned changes nothing.
    if (m_picture) replacePicture(repRotateDIB(m_picture, turn));
    // The new size before the offsets, which are kept inside it.
    SetPictureSize(newW, newH, FALSE);
    SetPanOffset(newX, newY);
}
