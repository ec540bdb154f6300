#pragma once
// The "Projection Plus" page of the 3D sheet: a turned view of a stack,
// refreshed as its settings change, optionally as a stereo pair, and movies
// of the volume turning about its Y axis.
#include <pixutil/controls.h>
#include <pixutil/multi_file.h>
#include <windows.h>
#include <zylutil/property_sheets.h>

#include <array>
#include <memory>
#include <string>

struct tagBMPX_PROJECTIONINFO;

namespace pixutil {

class CBmpxPgAnm3D : public CZylPropertyPage {
    DECLARE_DYNCREATE(CBmpxPgAnm3D)
public:
    // Projection kinds (bits of m_kinds).
    static constexpr DWORD kKindSum = 1;
    static constexpr DWORD kKindMaximum = 2;
    static constexpr DWORD kKindMinimum = 4;
    static constexpr DWORD kKindIsoSurface = 16;
    // Options (bits of m_options).
    static constexpr DWORD kRewind = 1;
    static constexpr DWORD kAutoRefresh = 2;
    static constexpr DWORD kStereo = 4;
    static constexpr DWORD kSkipEnds = 8;
    static constexpr DWORD kParallel = 16;

    CBmpxPgAnm3D();
    ~CBmpxPgAnm3D() override;

    // The stack shown; set by the sheet before the page opens.
    void SetSource(WORD source) { m_source = source; }
    WORD Source() const { return m_source; }
    // The buffer holding the view, 0xFFFF until the first computation.
    WORD Destination() const { return m_destination; }
    // Writes "System"/"Visualize3DPlus"; the sheet calls it after OK.
    void SaveSettings() const;

    // Renders the view into the destination (a stereo pair with the
    // stereo option); 1 when it was made.
    int Refresh();
    // Makes a rotation movie into `path` (asks for the file when empty);
    // 1 when the movie was written.
    int MakeMovie(const char* path = nullptr);

    tagBMPX_PROJECTIONINFO& Record() { return *m_record; }
    DWORD Kinds() const { return m_kinds; }
    DWORD Options() const { return m_options; }
    double StereoAngle() const { return m_stereoAngle; }
    void SetKinds(DWORD kinds) { m_kinds = kinds; }
    void SetOptions(DWORD options) { m_options = options; }
    void SetStereoAngle(double degrees) { m_stereoAngle = degrees; }
    // The path the last movie buffered its frames in (gone after it).
    const std::string& LastTemporaryPath() const { return m_temporaryPath; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoDataExchange(CDataExchange*) override {}
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    DWORD m_kinds = kKindMaximum;
    DWORD m_options = 0;
    WORD m_destination = 0xFFFF;
    WORD m_source = 0xFFFF;
    std::unique_ptr<tagBMPX_PROJECTIONINFO> m_record;
    CBmpxToolBarCtrl m_kindBar;
    UINT_PTR m_movieTimer = 0;
    std::string m_moviePath;
    std::string m_temporaryPath;
    std::string m_temporaryFolder;
    UINT m_framePeriod = 200;
    bool m_busy = false;
    UINT m_framesMade = 0;
    UINT m_framesExpected = 0;
    double m_stereoAngle = 6.0;
    // zoom, border, tilt X, tilt Z, size, range, step as the fields hold them.
    std::array<double, 7> m_fieldValues{};
    HMFH m_writer = nullptr;

    void LoadSettings();
    bool MakeDestination();
    int Compute();
    int RefreshAutomatic();
    int Stereo(WORD target);
    DWORD StereoFormatFlag() const;
    bool ReserveTemporaryFile();
    void RemoveTemporaryFile();
    void WriteMovie(WORD frame, DWORD colourModes);
    void RenderMovieFrame();
    void SetUpFields();
    void FieldsFromRecord();
    void RecordFromFields();
    void ShowKind();
    void ChooseKind(DWORD kind);
    void OnFieldChanged(int id, int code);
};

}  // namespace pixutil
