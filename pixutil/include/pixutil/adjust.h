#pragma once
// The image adjustments' shared framework: an engine that holds a working
// copy of the source as a 24-bit kit bitmap, up to four parameters, a
// settings name and the run's region; a modal dialog base with a live
// preview in the imaging engine's view; named settings files; and the run
// that either shows the dialog or executes silently.
//
// Image buffer references: the low 8 bits are the buffer number, bits 8 to
// 15, when not zero, a region register of that buffer (kpx/regions.h).
//
// The working bitmap holds only the run's region (the area of the source
// reference): bitmap pixel (x, y) is image pixel (x + region left,
// y + region top). Masks are looked up at the image position.
//
// The settings file of the slider adjustments, little-endian, no padding:
//   u32 version (1), u32 count n (at most 4), n × i32 parameters.
// A settings name without a folder lives in the configuration folder's
// "Oper" subfolder with the engine's extension; the name "default" (any
// case) takes '$' as the extension's first character ("default.$lr").
#include <afx/dialog.h>
#include <afx/object.h>
#include <imgkit/imgkit.h>
#include <windows.h>

#include <type_traits>
#include <vector>

// ---- the settings file --------------------------------------------------
#define BMPX_ADJUST_FILE_VERSION 1
#define BMPX_ADJUST_MAX_PARAMETERS 4

// ---- SettingsFileDialog flags (the file dialog's mode words) ------------
#define BMPX_SETTINGS_READ_NAMED 0xA20   // read the named file without asking
#define BMPX_SETTINGS_WRITE_NAMED 0xA40  // write it without asking
#define BMPX_SETTINGS_ASK 0x70           // the user chooses the file and loads or saves

// ---- the dialogs' commands ----------------------------------------------
#define IDC_ADJUST_RESET 2001
#define IDC_ADJUST_EXECUTE 2002
#define IDC_ADJUST_WINDOW 2003
#define IDC_ADJUST_PREVIEW 2004
#define IDC_ADJUST_FILE 2005
#define IDC_ADJUST_HELP 9

// The previewed parameters before any preview was computed.
#define BMPX_NOT_PREVIEWED 0x7FFFFFFF

// The engine of one adjustment run. Derived engines give the neutral
// parameters, the pixel operation and the dialog; the curves engine also
// its own settings file and change test.
class CBmpxAdjustBase : public CObject {
public:
    // `extension`: the settings files' default extension (at most 255
    // characters); `parameterCount` at most 4; `useKitRegion`: the kit
    // restricts the pixel operation to the region and mask (the working
    // bitmap carries them as its kit region), else Execute walks the pixels
    // itself (ChangePixels).
    CBmpxAdjustBase(const char* extension, int parameterCount, BOOL useKitRegion);
    CBmpxAdjustBase(const CBmpxAdjustBase&) = delete;
    CBmpxAdjustBase& operator=(const CBmpxAdjustBase&) = delete;
    ~CBmpxAdjustBase() override;

    // The adjustment exports' run. `name` (260 characters when not null):
    // in, the settings to load (null or empty: "default"); out, after an
    // interactive run that ends with 1, the settings name that reproduces
    // the chosen parameters. `mask`: a buffer (0xFFFF none) whose non-zero
    // pixels (zero pixels when `maskInverted`) are changed. `executed`, when
    // not null and the result is 1: whether "E&xecute" was pressed.
    // 1 success, 0 failure, 2 (or another dialog result) when the dialog was
    // not confirmed; after "E&xecute" the result of the silent execution
    // that follows (over the caller's region, not the preview window).
    int Run(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask, BOOL maskInverted,
            BOOL* executed);

    // 1 when the parameters differ from the previewed ones (which then take
    // them), else 0.
    virtual BOOL ParametersChanged();
    // Parameters and saved parameters 0; the preview invalidated.
    virtual void ClearParameters();
    // The next ParametersChanged answers 1.
    virtual void InvalidatePreview();
    // The settings file body on an open file (zylutil/file_layer.h
    // handle): the bytes handled, -1 for a short file, -2 for another
    // version or a count beyond the parameter arrays. Both copy the
    // parameters into the saved parameters and mark them valid.
    virtual int ReadSettings(int file);
    virtual int WriteSettings(int file);
    // Loads or saves through the utility library's file dialog (`parent` is
    // not used): `name` (null: the settings name) with `flags` above. 1 when
    // a file was loaded, 0 when one was saved, -1 otherwise. The file used
    // becomes the settings name.
    virtual int SettingsFileDialog(const char* name, HWND parent, unsigned flags);
    // After a confirmed interactive run: writes the parameters to the
    // default file and gives `nameOut` (when not null) the settings name
    // when the parameters equal a file loaded or saved in the dialog, else
    // "default".
    virtual void StoreSettings(char* nameOut);
    // Reads the settings name ("default" when empty) without asking; 1 when
    // it was loaded.
    virtual BOOL LoadSettings();
    // The adjustment's neutral parameters.
    virtual void ResetParameters() = 0;
    // Applies the parameters to the working bitmap (within the region and
    // mask) and writes the result into the preview buffer (WritePreview);
    // 1 on success.
    virtual BOOL Execute() = 0;
    // Shows the adjustment's dialog modally; its result.
    virtual INT_PTR RunDialog() = 0;

    // Reads the source's area into the working bitmap (24 bits, blue, green,
    // red), keeps an unprocessed copy for an interactive run, fills the
    // preview buffer with the whole source as colour and sets up the region.
    // 0 on failure (out of memory reported).
    // A silent run of an engine that walks the pixels itself (no kit
    // region) on a one-frame colour source changes the destination in
    // place instead: no working bitmap and no preview buffer are made; the
    // first walk (or WritePreview) makes the destination a colour copy of
    // the source, and the walks change its region's pixels there.
    BOOL Prepare(unsigned src, unsigned dest);
    // Frees the bitmaps, the kit region and the preview buffer.
    void Release();
    // Writes the preview buffer into the destination (8-bit sources back as
    // 8-bit images, colour as colour) with the source's properties and
    // overlay; 0 for a source of other bytes a pixel (2-byte images).
    BOOL Apply();

    // Writes the working bitmap into the region's area of the preview
    // buffer, the rest of the image kept: the end of Execute.
    BOOL WritePreview();

    // A run of `count` consecutive pixels (blue, green, red bytes) of one
    // row of the working bitmap that the mask lets through.
    using PixelRun = void (*)(BYTE* pixels, int count, void* context);
    // Visits every pixel of the working bitmap (in place: of the
    // destination's region) whose image position the mask lets through
    // (x < mask width, y < mask height, (mask byte ≠ 0) ≠ inverted; all
    // pixels without a mask), row by row, changed where they lie. 0 when the
    // mask's rows cannot be had, or (out of memory reported) the
    // destination's image in place.
    BOOL ChangePixels(PixelRun change, void* context);
    template <class Change>
    BOOL ChangePixels(Change&& change)
    {
        using Walk = std::remove_reference_t<Change>;
        return ChangePixels([](BYTE* pixels, int count, void* c) { (*static_cast<Walk*>(c))(pixels, count); },
                            &change);
    }
    // ChangePixels for a change that may run on several threads at once,
    // each on rows of its own (large images are walked in bands of rows on
    // worker threads).
    BOOL ChangePixelsConcurrently(PixelRun change, void* context);
    template <class Change>
    BOOL ChangePixelsConcurrently(Change&& change)
    {
        using Walk = std::remove_reference_t<Change>;
        return ChangePixelsConcurrently(
            [](BYTE* pixels, int count, void* c) { (*static_cast<Walk*>(c))(pixels, count); }, &change);
    }

    // The kit region of `bitmap`, which holds the area of `srcRef` (region
    // selector `handle`, 0 for the whole image): without a mask none (the
    // whole bitmap); with a mask (a buffer, 0xFFFF none) the pixels whose
    // image position the mask lets through. 0 when the temporary mask
    // buffer cannot be had.
    static BOOL SetMaskRegion(unsigned srcRef, unsigned mask, BOOL inverted, unsigned handle, KITBITMAP* bitmap);

    // ---- state, in the order of the run ----------------------------------
    KITBITMAP m_working{};      // the region's area, 24 bits
    KITBITMAP m_unprocessed{};  // interactive runs: the working bitmap before any preview
    int m_parameters[BMPX_ADJUST_MAX_PARAMETERS]{};
    int m_savedParameters[BMPX_ADJUST_MAX_PARAMETERS]{};
    int m_previewedParameters[BMPX_ADJUST_MAX_PARAMETERS];
    int m_parameterCount;
    BOOL m_savedValid = FALSE;  // a settings file was read or written
    WORD m_source = 0xFFFF;     // references: region selector | buffer
    WORD m_destination = 0xFFFF;
    WORD m_previewBuffer = 0xFFFF;  // owned; receives each result
    WORD m_mask = 0xFFFF;
    BOOL m_maskInverted = FALSE;
    const BOOL m_useKitRegion;
    char m_settingsName[MAX_PATH]{};
    char m_extension[256]{};
    BOOL m_interactive = FALSE;
    WORD m_regionHandle = 0;  // the run's region selector, 0 when none
    RECT m_region{};          // the region in image coordinates (inclusive)
    BOOL m_previewOn = TRUE;
    BOOL m_executeRequested = FALSE;
    BOOL m_inDestination = FALSE;  // the silent run changes the destination in place (Prepare)
    BOOL m_destinationFilled = FALSE;  // the destination holds the source's pixels

private:
    void SetupRegion();
    BOOL PrepareInDestination();
    BOOL FillDestination();
    BOOL WalkPixels(PixelRun change, void* context, bool concurrently);
    BOOL ApplyInDestination();
};

// An integer parameter shown by a numeric edit field and a track bar.
class CBmpxSliderPair;
// A positive double shown by a numeric edit field and a logarithmic track bar.
class CBmpxLogSliderPair;

// What the dialog base needs of a pair to route the field's notifications
// and the track bar's scrolls.
class CBmpxSlider {
public:
    virtual ~CBmpxSlider() = default;
    // The value from a track-bar position (the edit field follows).
    virtual void SetFromTrackBar(int position) = 0;
    // Moves the track bar to the value.
    virtual void UpdateTrackBar() = 0;
    int m_editId = 0;
    int m_trackBarId = 0;
    CWnd* m_dialog = nullptr;
};

class CBmpxAdjustDlg;

class CBmpxSliderPair : public CBmpxSlider {
public:
    // Value (minimum + maximum) / 2; the edit field bound to it with the
    // step for the arrow and page keys; the track bar's range and position.
    void Init(CBmpxAdjustDlg* dialog, int editId, int trackBarId, int minimum, int maximum, int step);
    // Sets the value, shows it in both controls; the old value.
    int SetValue(int value);
    void SetFromTrackBar(int position) override;
    void UpdateTrackBar() override;
    int m_minimum = 0, m_maximum = 0, m_step = 1;
    int m_value = 0;
};

class CBmpxLogSliderPair : public CBmpxSlider {
public:
    // Value (minimum + maximum) / 2; the track bar's range -1000..1000,
    // position 0.
    void Init(CBmpxAdjustDlg* dialog, int editId, int trackBarId, double minimum, double maximum, double step);
    double SetValue(double value);
    void SetFromTrackBar(int position) override;
    void UpdateTrackBar() override;
    // -1000 → 0.1, 0 → 1.0, 1000 → 10.0, else trunc(10^(p/1000) × 1000) × 0.001.
    static double ValueOfPosition(int position);
    // 1.0 → 0, 0.1 → -1000, 10.0 → 1000, else trunc(1000 × log10(v) + 0.5).
    static int PositionOfValue(double value);
    double m_minimum = 0, m_maximum = 0, m_step = 0;
    double m_value = 0;
};

// The adjustments' dialog base: placement shared by all of them, the
// preview, the region window, the settings file, the slider pairs' rules
// and the one-second preview timer.
class CBmpxAdjustDlg : public CDialog {
public:
    CBmpxAdjustDlg(UINT templateId, CBmpxAdjustBase* engine, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The parameters shown in the controls.
    virtual void ParametersToControls() {}
    // The controls' values into the parameters; 0 stops a refresh.
    virtual BOOL ControlsToParameters() { return TRUE; }

    // Takes the controls, recomputes the preview when the parameters changed
    // and preview is on, and repaints the views.
    void Refresh();
    // The "&Preview" box, the region check, "&Window" and the region frame.
    void UpdatePreviewState();
    void StartPreviewTimer();
    void StopPreviewTimer();
    // Routed to the pairs by the base; a pair is registered by its Init.
    void AddSlider(CBmpxSlider* slider);

    // The last screen rectangle of any adjustment dialog (zero at start).
    static RECT s_place;

protected:
    CBmpxAdjustBase* m_engine;
    UINT_PTR m_previewTimer = 0;  // the timer's id while it runs (the dialog's address)
    BOOL m_hasCurveDisplay = FALSE;
    DWORD m_helpContext = 0;  // the adjustment's help topic ("&Help")

private:
    void ChooseWindow();
    void CheckRegion();
    void DrawRegionFrame();
    void OnSliderField(CBmpxSlider* slider, int code);
    void OnSliderScroll(CBmpxSlider* slider, int code);
    std::vector<CBmpxSlider*> m_sliders;
};
