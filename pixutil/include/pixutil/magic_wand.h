#pragma once
// The magic wand: the region round a seed point whose pixels resemble the
// seed's. The image is copied (optionally median-smoothed) into a work
// image, or converted to HSI for the colour-space modes that need it; the
// work image is binarised with a tolerance band round the seed's value,
// optionally cleared outside a mask, and the particle holding the seed is
// taken from the binary image by the engine's detection. An owner dialog
// shows the options in its controls and in a tool bar of the four modes.
//
// The class is exported whole: its owner sets the mask and the switches
// directly.
#include <afx/dialog.h>
#include <pixutil/controls.h>

struct tagParticleKey;

// Mode bits of CBmpxMagicWand::m_flags (bits 0-3: one of them).
enum : UINT {
  BMPX_WAND_RGB = 1,
  BMPX_WAND_HSI = 2,
  BMPX_WAND_HUE = 4,
  BMPX_WAND_INTENSITY = 8,
  BMPX_WAND_MODES = 0xF,
  BMPX_WAND_KEEP_HOLES = 0x100, // particles keep their holes
  BMPX_WAND_OUTLINES = 0x800,   // particles are drawn as outlines
};

// Commands of the mode tool bar's buttons, and the tool bar's control id.
enum : UINT {
  BMPX_WAND_CMD_RGB = 4031,
  BMPX_WAND_CMD_HSI = 4032,
  BMPX_WAND_CMD_HUE = 4033,
  BMPX_WAND_CMD_INTENSITY = 4034,
  BMPX_WAND_TOOLBAR_ID = 4030,
};

// The seed coordinates of a wand without a seed.
inline constexpr int BMPX_WAND_NO_POINT = 0x7FFFFFFF;

// The profile value "flags,tolerance,smoothing": false, and nothing set,
// unless the text holds the three numbers. Out-of-range numbers are
// brought into range (an unknown mode becomes RGB).
bool bmpxReadMagicWandSetting(const char *text, UINT *flags, UINT *tolerance,
                              UINT *smoothing);

class CBmpxMagicWand : public CObject {
public:
  CBmpxMagicWand();
  ~CBmpxMagicWand() override;
  CBmpxMagicWand(const CBmpxMagicWand &) = delete;
  CBmpxMagicWand &operator=(const CBmpxMagicWand &) = delete;

  // Binds the wand to an image and to its owner's controls (the two
  // numeric fields and the holes box are needed, the outlines box may be
  // missing), creates the mode tool bar over the anchor control and
  // builds the work image. 0 for no image or a missing control.
  BOOL InitMagicWand(WORD image, CDialog *dialog, CBmpxToolBarCtrl *toolBar,
                     UINT anchorId, UINT smoothingId, UINT toleranceId,
                     UINT holesId, UINT outlinesId);

  // Each keeps one option and its control in step: action 1 initialises
  // the control, 2 takes the control's state into the wand, 3 shows the
  // wand's state in the control.
  BOOL DoAverage(int action);
  BOOL DoTolerance(int action);
  BOOL DoHoles(int action);
  BOOL DoOutlines(int action);
  // Action 1 creates the mode tool bar, 2 selects the mode of the button
  // `command`, 3 shows the mode and detects again, 4 copies the tool tip
  // of the button `command` into `text` (at least 64 characters).
  BOOL DoMode(int action, int command, LPSTR text);

  BOOL GetEnableHoles() const;
  void SetEnableHoles(BOOL on);
  BOOL GetEnableOutlines() const;
  void SetEnableOutlines(BOOL on);
  // True for an RGB image in a mode that works on its HSI form.
  BOOL GetEnableHSI() const;

  // Builds the work image from `image` and the binary image: 1 when both
  // exist afterwards.
  BOOL InitFB(WORD image);
  // Frees the work and binary images. 1.
  BOOL Exit();

  void ResetPoint();
  // The seed from one left click (mouGetPoint): 1, else 0.
  BOOL SelectPoint();
  // The interactive selection: clicks move the seed, drags of the left
  // button change the tolerance; the right button (0x204) or the middle
  // button (0x207, which clears the seed) end it, and that message is the
  // result (0 when the view went away).
  int SelectPosition();
  BOOL ImageAndPointIsOK();

  // Binarises round the seed and detects the particle holding it:
  // non-zero when there is one.
  BOOL Detect();
  // The key of the particle at the seed.
  BOOL FindParticle(tagParticleKey *key);
  // Draws the particle at the seed and a marker at the seed into the
  // overlay of `display`: the temporary plane 15 (erased first) or plane
  // 7. Whether the particle was drawn.
  BOOL FindAndDrawParticle(WORD display, BOOL outlines, BOOL temporary);

  // The HSI bands round a seed value (hue | saturation << 16 |
  // intensity << 24) in the current mode. A hue band whose low limit is
  // above the high one wraps through 0.
  void ComputeThresholdsHSI(DWORD seed, int *hueLow, int *hueHigh, int *satLow,
                            int *satHigh, int *intLow, int *intHigh);
  // Each writes the binary image round the seed's value in the work
  // image; non-zero on success (BinarizeHSI: the seed pixel was set).
  BOOL BinarizeHSI();
  BOOL BinarizeRGB();
  BOOL BinarizeOther();
  // Clears the binary image outside the mask (none: 1). 0 when the mask
  // is smaller than the binary image.
  BOOL ApplyMask();

  // Flags, tolerance and smoothing from the profile: 1 when it held them,
  // else the defaults and 0.
  BOOL LoadSettings();
  BOOL SaveSettings();

  WORD m_image;
  WORD m_workImage;
  WORD m_binaryImage;
  WORD m_maskImage;
  int m_seedX;
  int m_seedY;
  UINT m_tolerance;
  UINT m_smoothing;
  UINT m_flags;
  UINT m_maskInverted;
  UINT m_initialised;
  HWND m_toleranceField;
  HWND m_smoothingField;
  UINT m_anchorId;
  CBmpxToolBarCtrl *m_modeToolBar;
  // The owner's check boxes, by handle: the framework's wrappers of
  // controls it did not create last only until the next idle time.
  HWND m_holesBox;
  HWND m_outlinesBox;
  CDialog *m_dialog;
  UINT m_rebuildOnModeChange;
  UINT m_holesBoxInverted;
};
