#pragma once
// The image frame: a group that shows one image on a page with the marks
// that describe it. Its members are its parts, each found again after
// loading by its role (property 0x10008): the frame rectangle, the picture,
// the X, Y and Z scale bars, the X and Y scale texts, the magnification
// text, the Z scale text and any number of Z value labels.
#include "archive_record_reader.h"
#include "frame_scale.h"
#include "group_component.h"
#include "image_component.h"
#include "z_scale.h"

#include <drawkit/drawkit.h>
#include <kpx/types.h>

#include <cstdint>
#include <string>
#include <vector>

class CZylReportZoomComponent;

// The item type of the page the image manager shows (1 image buffers, 2
// graphs); 0 while the image manager is not loaded.
int repImageManagerVisibleType();

// Roles of a frame's parts.
enum repFrameRole : int {
    REP_ROLE_FRAME_RECT = 3,
    REP_ROLE_PICTURE = 4,
    REP_ROLE_MAGNIFICATION_TEXT = 5,
    REP_ROLE_X_TEXT = 6,
    REP_ROLE_X_BAR = 7,
    REP_ROLE_Y_BAR = 8,
    REP_ROLE_Y_TEXT = 9,
    REP_ROLE_Z_BAR = 10,
    REP_ROLE_Z_TEXT = 11,
    REP_ROLE_Z_LABEL = 12,
};

class CZylReportImage : public CZylReportGroupComponent, public CZylReportPictureHolder {
    DECLARE_SERIAL(CZylReportImage)
public:
    // The largest number of Z labels and grey-scale entries a stored frame
    // may announce; a 16-bit image has at most 65536 grey values.
    static constexpr uint32_t kMaxZLabels = 256;
    static constexpr uint32_t kMaxGreyEntries = 65536;
    // Known block lengths: header and fields without the grey-scale table,
    // and the colour table of 256 RGB triples.
    static constexpr uint32_t kBlockLength = 104;
    static constexpr uint32_t kColourTableBytes = 768;

    CZylReportImage();
    ~CZylReportImage() override;
    CString GetType() const override;

    // The kit's data and the group's block, then the frame's block. Refused
    // (error 1001) while the page model holds the members entered, since
    // the stream would otherwise lack the block its reader expects.
    void Serialize(CArchive& ar) override;
    void Scale(float sx, float sy, float anchorX, float anchorY) override;
    // Turns the frame clockwise by `angle` (tenths of a degree) about its
    // centre, then AddRotation.
    void RotateFrame(int angle);

    int IsEmpty() override;

    // Builds the nine parts inside the rectangle; 1.
    int CreateParts(int left, int top, int right, int bottom);
    // The parts' and the frame's default settings.
    void NotifyParts();
    // Loads the scale-bar pictures of the frame's style; with 0 also fits
    // the picture and lays the parts out. Nonzero.
    int RecalcLayout(int picturesOnly);
    // X, Y and magnification texts; without a calibration "# mm" and "#:#".
    int UpdatePartTexts(double magnification);
    void AddRotation(int delta, BOOL store);
    void ApplyMirror(float fx, float fy);
    // The rotation taken into 0, 900, 1800 or 2700.
    int GetRotation() const;
    int GetStoredRotation() const { return m_rotation; }
    int GetMirrorX() const { return m_mirrorX; }
    int GetMirrorY() const { return m_mirrorY; }

    // ---- layout ----
    void GetImageArea(RECT* out);
    // Sizes and places the picture in the image area; the magnification
    // shown goes to `magnification` when asked and calibrated.
    void FitImage(double* magnification);
    void LayoutParts(int initial);
    void HideUnfittingParts();
    void HideOverlappingLabels(int lo, int hi);

    // ---- calibration and the Z scale ----
    const RepFrameCalibration& GetCalibration() const { return m_calibration; }
    // Takes the calibration as valid.
    void SetCalibration(const RepFrameCalibration& calibration);
    const std::vector<double>& GetGreyTable() const { return m_greyTable; }
    void SetGreyTable(std::vector<double> table) { m_greyTable = std::move(table); }
    // 768 bytes, or empty.
    const std::vector<BYTE>& GetZColours() const { return m_zColours; }
    void SetZColours(std::vector<BYTE> colours) { m_zColours = std::move(colours); }
    // Makes `count` Z label texts, members of the frame.
    void SetZLabels(int count);
    int GetZLabelCount() const { return int(m_zLabels.size()); }
    CODTextComponent* GetZLabel(int index) const;

    // ---- parts ----
    CODRectComponent* GetFrameRect() const { return m_frameRect; }
    CZylReportImageComponent* GetPicture() const { return m_picture; }
    CODMetafileComponent* GetXBar() const { return m_xBar; }
    CODMetafileComponent* GetYBar() const { return m_yBar; }
    CODMetafileComponent* GetZBar() const { return m_zBar; }
    CODTextComponent* GetXText() const { return m_xText; }
    CODTextComponent* GetYText() const { return m_yText; }
    CODTextComponent* GetMagnificationText() const { return m_magnificationText; }
    CODTextComponent* GetZText() const { return m_zText; }

    // ---- detail zooms (the picture's holder) ----
    CODComponent* GetZoomLink() override { return m_zoomLink; }
    CZylReportImageComponent* GetZoomSourcePicture() override;
    void UpdateZoomPictures() override;

    // Bounds set through the kit and read back, at most 5 more times while
    // they differ; a rectangle without width or height is widened to 1.
    static void SetPartBounds(CODComponent* part, CRect rect);
    // The text's rectangle made the size its text needs.
    static void FitText(CODTextComponent* text);
    // Millimetres in the page's logical units, to the nearest unit.
    static int Millimetres(double mm);
    // The distance the layout keeps between the parts, in millimetres.
    int GetPartSpacing() const { return m_margin; }
    // The magnification the user fixed for the frame; it applies while
    // property 0x10019 is set.
    double GetFixedMagnification() const { return m_calibration.fixedMagnification; }
    void SetFixedMagnification(double value) { m_calibration.fixedMagnification = value; }
    // The magnification the picture shows as laid out now; 0 without a
    // calibrated picture.
    double GetShownMagnification();
    // The magnification as the frame writes it ("20 : 1", "1 : 4"); 0 is
    // the picture's own (CZylFrameScale::FormatMagnification).
    CString FormatMagnification(double magnification, BOOL check, BOOL round);

private:
    void serializeBlock(CArchive& ar);
    void readBlock(CArchive& ar);
    void findParts();
    void setUpText(CODTextComponent* text, int role);
    void hidePart(CODComponent* part, const CRect& picture);
    BOOL isShown(DWORD property) const;
    void placeXText(const CRect& bar, int gap);
    void placeYText(const CRect& bar, int gap);
    void placeZParts(const CRect& picture, const CRect& yText);
    void clearParts();
    // The scale computations for the picture as it lies now.
    CZylFrameScale scale();
    POINT frameTopLeft() const;

    CODRectComponent* m_frameRect = nullptr;
    CZylReportImageComponent* m_picture = nullptr;
    CODMetafileComponent* m_xBar = nullptr;
    CODMetafileComponent* m_yBar = nullptr;
    CODMetafileComponent* m_zBar = nullptr;
    CODTextComponent* m_xText = nullptr;
    CODTextComponent* m_yText = nullptr;
    CODTextComponent* m_magnificationText = nullptr;
    CODTextComponent* m_zText = nullptr;
    std::vector<CODTextComponent*> m_zLabels;

    int m_margin = 1;  // millimetres
    int m_visited = 0;
    std::vector<CODComponent*> m_detailZooms;
    CODComponent* m_zoomLink = nullptr;
    int m_rotation = 0;
    int m_mirrorX = 1;
    int m_mirrorY = 1;

    std::vector<BYTE> m_zColours;
    std::vector<double> m_greyTable;
    WORD m_displayLow = 0, m_displayHigh = 0;
    double m_zOffset = 0, m_zFactor = 0;
    int m_unitOnLastLabel = 0;
    RepFrameCalibration m_calibration;

    // Detail zooms
public:
    // The zooms taken from the frame, in the order they were added, each
    // once. Nothing is removed while a chain collection passes the frame.
    void AddDetailZoom(CZylReportZoomComponent* zoom);
    void RemoveDetailZoom(CZylReportZoomComponent* zoom);
    int GetDetailZoomCount() const { return int(m_detailZooms.size()); }
    // The zoom whose area the frame shows, or null.
    void SetZoomLink(CZylReportZoomComponent* zoom);
    // Appends the frame's zooms to the set; the number appended.
    int CollectDetailZooms(CODComponentSet& zooms);
    // Lays the frame out again when asked, then brings its zooms' targets
    // up to date.
    void UpdateDetailZooms(int relayout, int pictureChanged);
    // After the frame was moved or resized: its zooms follow and the
    // connectors of the zoom it shows are routed again.
    void OnFrameBoundsChanged();
    // The zoom is going away: neither the list nor the zoom link keeps it.
    void ForgetZoom(const CZylReportZoomComponent* zoom);

    // ---- the chain of frames and zooms ----
    // Adds the frame with every zoom taken from it and the zoom it shows,
    // and through them the whole chain, each once.
    void AddWithParts(CODComponentSet* set);
    // Takes the frame and the chain below it out of the set; 1 when
    // something was removed.
    int RemoveWithParts(CODComponentSet* set);
    // Collects the chain below and above the frame into the set and
    // detaches the zooms from their sources, so that the chain can leave
    // the page and come back (OnInsertedIntoModel).
    void CollectZoomLinks(CODComponentSet& set);
    // Groups the frame's whole chain, from its first source on, into one
    // group at the place of its lowest part, as one undoable step.
    void GroupWithZooms();
    // Groups the chain of a frame that is a source and shows no zoom,
    // without recording it; null for other frames. The chain's members
    // leave `handled` and the group joins it when it held any of them.
    CODComponent* GroupChain(CODComponentSet* handled);
    // Put back onto the page: the frame may be collected again.
    void OnInsertedIntoModel(CODModel* model) override;

private:
    // The zooms the frame points to are told that it goes away.
    void forgetZooms();
    // The set of the chain, grouped at the place of its lowest part on
    // the page; `record` runs the group command through the history and
    // raises error 1001 when no group can be made.
    CODComponent* groupSet(const CODComponentSet& set, BOOL record);
    CRect m_lastBounds;
    // Zooms collected away from the frame that still name it as their
    // source; they register again when put back.
    std::vector<CODComponent*> m_detachedZooms;

    // Filling from image buffers and database records
public:
    // Whether the frame takes an image now: a picture part, no zoom link,
    // no record groups waiting; for a buffer also the image manager showing
    // its buffers. 1 or 0; the buffer itself is not examined.
    int AcceptsFrameBuffer(int buffer) override;
    int AcceptsDatabaseImage() override;
    int CanTakeImage(WORD buffer);
    // 0, 1001 refused, 1046 an empty buffer.
    int SetFrameBuffer(WORD buffer);
    int LoadFrameBuffer(WORD buffer);
    // The records of the active image database; 0, 1001 refused, or the
    // reader's error (raised).
    int SetDatabaseImage(const std::vector<uint32_t>& recordIds);
    // The calibration of the reader's source; valid only when it was read.
    void ReadCalibration();
    // Shows the reader's image, registers it and checks a fixed
    // magnification against the image area. 1.
    int TakeSourceImage();
    // Register the reader's buffer or record with the picture; a buffer the
    // caller must free, or 0xFFFF, goes to `temporary`. 0, or 1001 when a
    // multi-page record file could not be loaded.
    int TakeBufferImage(WORD* temporary);
    int TakeRecordImage(WORD* temporary);
    // Asks (string 536, 577 with `kind`) before a buffer without a saved,
    // unchanged file is taken; a Yes registers the buffer's pixels and sets
    // `taken`. 0, or 0x400 for No.
    int ConfirmBufferSource(WORD buffer, BOOL* taken, LPSTR path, int size, int kind);
    CZylArchiveRecordReader& GetRecordReader() { return m_reader; }
    // The buffer's image links to its database record's file (1) or to the
    // record (2); 0 without a resolved link.
    int GetLinkKind() const { return m_linkToFile ? 1 : m_linkToRecord ? 2 : 0; }

private:
    void checkFixedSize();
    std::string linkedImagePath(WORD buffer, bool* linked);
    // The first record of the reader's selection, 0 without one.
    LONG firstRecord() const;
    // Registers the file of the buffer's database record: the path its
    // link names, else the buffer's own file.
    void addLinkedImageFile(WORD buffer, LONG frame);

    CZylArchiveRecordReader m_reader;
    bool m_linkToFile = false;
    bool m_linkToRecord = false;

    // Rotation, visibility, drawing, detail-zoom links and the Z scale
public:
    // The number of Z labels a frame shows.
    static constexpr int kZLabelsShown = 9;

    // The rotation normalised to 0, 900, 1800 or 2700; when the X scale
    // text shows another turn than `stored`, the stored rotation follows it
    // (seen from the next call on).
    int NormaliseRotation(int stored);
    // The turn a part's kit transformation shows, clockwise in tenths of a
    // degree as the frame counts it; a frame without parent: its stored one.
    int GetPartRotation(const CODComponent* part) const;
    void UpdatePartVisibility();
    int IsFrameRectangleShown() const;

    // Set while a chain of zooms is collected; the zooms then leave the list
    // alone.
    void SetVisited(BOOL on) { m_visited = on ? 1 : 0; }
    // Empties the frame: its Z data, its labels and its picture, and the
    // targets of its zooms likewise.
    void ClearImage(BOOL refresh);
    // A copied page's frames start empty.
    void ClearContents() override;

    void TakeZScaleFromBuffer(WORD buffer);
    void ReadZScaleFromFile(LPCSTR path);
    void RebuildZScale();
    void CreateZScaleMetafile();
    void MakeZLabels(int count);
    // 1 when property 0x1002c is present and 0 (a Z scale applies).
    int IsZScaleCleared() const;
    void GetZUnit(CString& out) const;
    void GetZTitle(CString& out) const;
    void GetZLabelText(int index, CString& out) const;
    // The colour table (768 bytes) of the frame or of its root source; null
    // when there is none.
    const BYTE* GetZColorTable() const;
    WORD GetDisplayLow() const { return m_displayLow; }
    WORD GetDisplayHigh() const { return m_displayHigh; }

    // Gives a frame stored before Y and Z scales existed its missing parts.
    void AddMissingScaleParts();
    // Refreshes the texts when their decimals differ from the options.
    void UpdateScaleDecimals();

protected:
    void OnDraw(HDC dc) const override;

private:
    // The frame whose picture the zoom link shows, or null.
    CZylReportImage* zoomSourceFrame() const;
    ZScaleData zScaleData() const;
    void takeZScale(ZScaleSource source, const ZScaleData& data);
    void removeZLabels();
    void drawFrame(HDC dc);
    // Visibility, fitting, layout and texts of a frame that lies on a page.
    void refreshTexts();
    // Entered into the page model by undoable insert commands while parts
    // are added or refreshed: the frame's holders, outermost first.
    template <typename Work> void withHoldersEntered(Work work);
    // The kit settings every part text gets.
    static void applyPartTextSettings(CODTextComponent* text);
};

// The style chosen last for scale bars ("DefaultScalebar").
int repGetDefaultScaleBarStyle();
// Makes the style the one new frames get and writes it to the profile.
void repSetDefaultScaleBarStyle(int style);
// Refreshes the scale texts of every image frame of the active report's
// page; 1, or 0 without an active report window.
int repUpdateAllScaleBars();
// Gives every image frame under `root` the scale parts it lacks
// (AddMissingScaleParts), inner frames first.
void repAddMissingScaleParts(CODComponent* root);
