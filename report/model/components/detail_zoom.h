#pragma once
// A detail zoom: a rectangle marking an area on the picture of one image
// frame (its source) whose enlargement another frame (its target) shows,
// joined to the target by two connector lines. The zoom owns none of them:
// frames and connectors are ordinary page components that the zoom points
// to, and a page file keeps only their kit identifiers. Targets can be the
// sources of further zooms, so zooms form chains.
#include <drawkit/drawkit.h>
#include <kpx/types.h>

#include <cstdint>
#include <functional>
#include <vector>

class CZylReportImage;
class CZylReportImageComponent;
class CODModel;

class CZylReportZoomComponent : public CODRectComponent {
    DECLARE_SERIAL(CZylReportZoomComponent)
public:
    // Length of the stored block: header and four identifiers.
    static constexpr uint32_t kBlockLength = 28;
    // Walks along a chain of zooms stop after this many frames, so that a
    // damaged page cannot keep them going.
    static constexpr int kLongestChain = 10000;

    CZylReportZoomComponent() = default;
    // Frames and connectors are page components; the frames it points to
    // forget the zoom.
    ~CZylReportZoomComponent() override;
    CString GetType() const override;

    // ---- creation ----
    // Links the source, makes the target frame beside it (twice the size of
    // the area, kept on the printable page) and the two hidden connectors,
    // and takes the area (clipped to the source picture) as the zoom's
    // rectangle. Target and connectors are appended to `created`; they are
    // the caller's to put on the page. Nonzero.
    int CreateFromImage(CZylReportImage* source, RECT area, CODComponentSet& created);
    // The marking's red dashed outline and its report properties.
    void Create();
    // Binds target and connectors to the zoom, then brings the target's
    // picture and the connectors up to date.
    void LinkFrames();

    // ---- links ----
    void SetSource(CZylReportImage* frame);
    void SetTarget(CZylReportImage* frame);
    void SetConnector(int index, CODLineComponent* line);
    CZylReportImage* GetSource() const { return m_source; }
    CZylReportImage* GetTarget() const { return m_target; }
    CODLineComponent* GetConnector(int index) const;
    DWORD GetSourceId() const { return m_sourceId; }
    DWORD GetTargetId() const { return m_targetId; }
    DWORD GetConnectorId(int index) const;
    // The current identifiers of source and target stored again (a paste
    // gives components new ones).
    void RefreshLinkIds();
    // Binds the zoom to the components of the page that carry its stored
    // identifiers. Links that name the wrong kind of component, a frame
    // that shows another zoom already, or that would close a chain into a
    // loop are left unbound. 1 when source and target are bound.
    int BindById(const CODModel& page);
    // The same with the components that `find` answers for an identifier.
    int BindById(const std::function<CODComponent*(DWORD)>& find);
    // The members of a loaded template took fresh identifiers: the stored
    // ones follow (`renewed` pairs each old identifier with its member);
    // one that names no member is dropped, so that it can never meet a
    // fresh identifier of another.
    void FollowRenewedIds(const std::vector<std::pair<DWORD, CODComponent*>>& renewed);
    // The frame is going away: the zoom no longer points to it (its
    // identifier stays for the stored form).
    void ForgetFrame(const CZylReportImage* frame);

    // ---- keeping the target in step ----
    // The area of the source picture under the zoom becomes the target's
    // picture, with its calibration.
    void Update(int relayout, int pictureChanged);
    void UpdateConnectors();
    void ComputeTargetCalibration(WORD* pixelWidth, WORD* pixelHeight, double* sizeX, double* sizeY, KPXUNIT* unitX,
                                  KPXUNIT* unitY, double* recorded);
    // Nothing while the source is not calibrated.
    void UpdateTargetCalibration();

    // ---- following the source ----
    // The source's picture changed its size: the zoom keeps its share of it.
    void FollowSourceResize();
    // The source moved by (dx, dy): the zoom moves along unless it kept its
    // place on the picture already (moved together with it).
    void FollowSourceMove(int dx, int dy);
    // The user moved or resized the zoom to `wanted`: it is kept on the
    // source picture, and the target follows.
    void OnZoomRectChanged(CRect wanted);

    // Kit data, then the block (magic, 2, 28) with the four identifiers.
    // An older stream holds the identifiers without the header.
    void Serialize(CArchive& ar) override;

    // Every zoom in the page bound by its identifiers.
    static void RelinkAll(const CODModel& page);

    // ---- the chain ----
    // Adds the zoom, its target with the chain below it, the source with
    // its chain when asked, and the two connectors, each once.
    void AddWithParts(CODComponentSet* set, BOOL withSource);
    // Takes the target with the chain below it and the connectors out of
    // the set (not the zoom); 1 when something was removed.
    int RemoveWithParts(CODComponentSet* set);
    // Collects the target with its chain and the connectors into the set
    // and detaches the zoom from its source, whose id it keeps in property
    // 0x10015 meanwhile. Nothing the second time.
    void CollectZoomLinks(CODComponentSet& set);
    BOOL IsVisited() const { return m_visited; }
    // A detached zoom registers with its source again.
    void ReattachToSource();
    // Put back onto the page.
    void OnInsertedIntoModel(CODModel* model) override;

    // ---- images for the source ----
    // Whether the source frame takes a buffer or a database image now; 0
    // without a source.
    int SourceAcceptsFrameBuffer();
    int SourceAcceptsDatabaseImage();
    // The source frame's result; 1001 (refused) without a source.
    int SetSourceFrameBuffer(WORD buffer);
    int SetSourceDatabaseImage(const std::vector<uint32_t>& recordIds);

private:
    CZylReportImageComponent* sourcePicture(LONG location) const;
    // Remembers the bounds of the zoom and of the source picture as seen
    // now; the follow operations compare against them.
    void rememberBounds();
    void setBounds(const CRect& rect);
    static void moveConnectorPoint(CODLineComponent* line, int index, int dx, int dy);
    // True when `frame` lies on the chain of sources above `from`.
    static bool isAbove(const CZylReportImage* frame, const CZylReportImage* from);
    // True when the chain's first source carries a Z scale (0x1002c is 0).
    bool rootHasZScale() const;

    CZylReportImage* m_source = nullptr;
    CZylReportImage* m_target = nullptr;
    DWORD m_sourceId = 0;
    DWORD m_targetId = 0;
    DWORD m_connectorIds[2] = {};
    CODLineComponent* m_connectors[2] = {};
    CRect m_lastBounds;
    CRect m_lastPictureBounds;
    BOOL m_visited = FALSE;
};
