#pragma once
// The picture of an image frame: the component that shows the image itself.
// It owns the picture block, knows the image of the report database it shows
// (its image key; a page stores only the key), and which part of the picture
// the bounds show: the picture lies at P = (L - pan x, B - pan y - height,
// L - pan x + width, B - pan y) around the bounds (L, T, R, B), in page
// units. Pan and the virtual size are kept in the component's properties
// too, so that copies, undo records and page files carry them.
#include <drawkit/drawkit.h>

#include <string>

class CZylReportDatabase;
class CZylReportImageComponent;
class CZylReportModel;

// What the holding image frame lends its picture about detail zooms. The
// frame sets it on its picture; a picture without one has no zoom link.
class CZylReportPictureHolder {
public:
    virtual ~CZylReportPictureHolder() = default;
    // The detail zoom whose area the frame shows, or null.
    virtual CODComponent* GetZoomLink() = 0;
    // The picture of the zoom link's source frame; null without a zoom link
    // or when that source is the holding frame itself.
    virtual CZylReportImageComponent* GetZoomSourcePicture() = 0;
    // Recomputes the pictures of the detail zooms taken from the frame.
    virtual void UpdateZoomPictures() = 0;
};

class CZylReportImageComponent : public CODPolygonComponent {
    DECLARE_SERIAL(CZylReportImageComponent)
public:
    static constexpr LONG kNoImage = LONG(0x80000000);

    CZylReportImageComponent();
    ~CZylReportImageComponent() override;
    CString GetType() const override;

    // A four-point shape right - left wide and bottom - top high (-1 stands
    // for 100), centred on the old shape when there was one, else at
    // (0, 0); pan and virtual size enter the properties. Nonzero.
    int Create(int left, int top, int right, int bottom);
    // The kit's data, then a block (schema 3) with the image key. Stored
    // into its page file, a pending thumbnail is written too.
    void Serialize(CArchive& ar) override;
    // After the kit's scaling, a factor of exactly -1 mirrors the picture.
    void Scale(float sx, float sy, float anchorX, float anchorY) override;

    // ---- the image ----
    // Takes the picture of an image buffer and registers the buffer's image;
    // 1.
    int SetFrameBuffer(WORD buffer);
    // Register the image in the report database and write its thumbnail; 0.
    int AddImageFromFrameBuffer(WORD buffer);
    int AddImageFile(LPCSTR path);
    int AddImageFileFrame(LPCSTR path, LONG frame);
    int AddLinkedImage(LONG recordId, LPCSTR dbid, LPCSTR databaseFile, LONG frame);
    int AddLinkedImageFile(LONG recordId, LPCSTR dbid, LPCSTR databaseFile, LPCSTR imagePath, LONG frame);
    // Loads the picture of the shown key in picture mode 1 (thumbnail) or 2
    // (image file); -1 is the page model's mode. Without `force` nothing
    // happens when that mode is loaded already. 0, or 1000 when neither
    // file can be found (the shown key is then none, the image key stays).
    int LoadPicture(int mode, BOOL force);
    // Loads the picture before drawing when there is none to show yet.
    void EnsurePicture();
    // Writes the thumbnail of the image key (unturned, unmirrored, at most
    // 256 x 192); nothing without a picture. 0.
    int WriteThumbnail();
    // The picture, still the component's; 0.
    int GetDIB(HGLOBAL* block) const;
    // Takes the block (null: none), turned by the rotation and mirrored by
    // the mirror factors; its thumbnail is then pending.
    void SetDIB(HGLOBAL block);
    void Clear();
    // The image key; with `fallback`, a key of 0 or none asks the zoom
    // source's picture.
    LONG GetImage(BOOL fallback) const;
    LONG GetShownImage() const { return m_shownKey; }
    int GetLoadedMode() const { return m_loadedMode; }
    BOOL IsThumbnailPending() const { return m_thumbnailPending; }

    // ---- the holding frame ----
    void SetHolder(CZylReportPictureHolder* holder) { m_holder = holder; }
    CODComponent* GetZoomLink() const;
    CZylReportImageComponent* GetZoomSourcePicture() const;
    // The quarter turn and mirror factors the picture shows; the frame sets
    // them when it is filled, loaded or mirrored.
    int GetPictureRotation() const { return m_rotation; }
    void SetPictureRotation(int rotation) { m_rotation = rotation; }
    int GetMirrorX() const { return m_mirrorX; }
    int GetMirrorY() const { return m_mirrorY; }
    void SetMirror(int x, int y);

    // ---- the visible part ----
    // The picture rectangle P; with `cover` widened (and stored) so that it
    // covers the bounds.
    void GetSourceRect(RECT* out, BOOL cover);
    // Moves the visible window, kept inside the picture.
    void SetPanPosition(int x, int y);
    // Clamps and stores pan x and pan y.
    void SetPanOffset(int x, int y);
    // Stores the virtual picture size; with `scale` the pan offsets follow.
    void SetPictureSize(int width, int height, BOOL scale);
    int GetPanX() const { return m_panX; }
    int GetPanY() const { return m_panY; }
    int GetPictureWidth() const { return m_pictureWidth; }
    int GetPictureHeight() const { return m_pictureHeight; }
    // Fits the component into the rectangle by the picture's aspect (moves
    // and sizes it unless `query`; without a picture always).
    void FitIntoRect(RECT* out, int left, int top, int right, int bottom, BOOL query);

    // ---- rotation ----
    // The quarter turn a kit transformation gives the picture, in tenths of
    // a degree, clockwise on the page.
    static int TransformAngle(const CODTransform& transform);
    // Follows the transformation's angle, also along the zoom sources.
    void ApplyRotation();
    // As ApplyRotation for this picture alone, and a picture that cannot
    // take the turn raises the error to the caller.
    void TurnToTransform();

    // ---- export ----
    // A new block of the picture part under the logical rectangle (kept
    // inside the picture); none without a picture.
    void CopyDIBRect(HGLOBAL* out, int left, int top, int right, int bottom);
    // The visible part as percentages cut away on each side.
    void GetCropPercent(double* left, double* right, double* top, double* bottom);

protected:
    // Draws the picture (loaded on demand) or the placeholder.
    void OnDraw(HDC dc) const override;

private:
    void draw(HDC dc);
    CZylReportModel* pageModel() const;
    CZylReportDatabase& database() const;
    int pictureMode() const;
    void replacePicture(HGLOBAL block);
    void registered(LONG imageId, BOOL shown);
    CRect sourceRect() const;
    void syncRotation();
    void turnBy(int difference);
    void moveAndSize(const CRect& target);
    HGLOBAL applyMirror(HGLOBAL block) const;
    bool findFile(LONG imageId, UINT thumbnail, std::string& path);
    void readPicture(LONG imageId, const std::string& path, HGLOBAL* picture);
    int loadPicture(int mode);

    HGLOBAL m_picture = nullptr;
    int m_rotation = 0;
    int m_mirrorX = 1;
    int m_mirrorY = 1;
    LONG m_imageKey = kNoImage;
    LONG m_shownKey = kNoImage;
    BOOL m_thumbnailPending = FALSE;
    int m_loadedMode = -1;
    int m_panX = 0;
    int m_panY = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    CZylReportPictureHolder* m_holder = nullptr;

    // Filling the holding frame
public:
    // Shows the image registered last (its shown key becomes its image key).
    void ShowRegisteredImage() { m_shownKey = m_imageKey; }
};
