#pragma once
// What the parts of the tool bar class share among themselves.
#include <string>

#include "zylmain/toolbar.h"

namespace zylmain {

// Cached profile settings of the bars (read once; the gripper setting is
// read again when asked).
int barGripperSetting(bool readAgain);  // System/EnableBarGripper: 0 off, 1 on, 2 left alone
int defaultMaxButtonLabel();            // System/MaxButtonLabelText as a length (5 to 255, 9 unset)
bool largeMdiButtons();                 // GUI/LargeMDIButtons
bool checkedEqualPressed();             // GUI/CheckedEqualPressed
bool autoCheckButtons();                // GUI/AutoCheckButtons is 1
bool hosaRefreshBar();                  // GUI/HosaRefreshBar
// Forgets the cached settings (a new application, or a test).
void forgetBarSettings();

// The update pass in progress stops touching a bar that is rebuilt or goes.
void forgetUpdatePassOf(CZylToolBar* bar);

// The idle requests of barSetIdleRefresh and barSetIdleResize, taken once.
bool takeIdleRefresh();
bool takeIdleResize();
// Set while the idle resize of the host's bar sizes runs.
bool idleResizeRunning();
void setIdleResizeRunning(bool running);

// Set while bars are rebuilt to show button texts.
bool rebuildingForTexts();
void setRebuildingForTexts(bool on);

// The host's fallback image of a button whose image is missing: image 21
// of its bitmap 120.
constexpr UINT kFallbackBitmap = 120;
constexpr int kFallbackImage = 21;
// Commands whose buttons the host gives a drop-down arrow.
bool isDropDownCommand(UINT id);
// A button of a tool-bar control as the control holds it (reserved bytes
// cleared), and the control's button count.
TBBUTTON controlButton(HWND bar, int index);
int controlButtonCount(HWND bar);

// The frame a bar's buttons are updated against: its owner when that is a
// frame, else its parent frame.
CFrameWnd* updateTargetOf(CControlBar* bar);

// A separator that holds a window (a hosted control).
inline bool isHostedControl(const TBBUTTON& button) { return (button.fsStyle & TBSTYLE_SEP) && button.idCommand != 0; }
inline bool isSeparator(const TBBUTTON& button) { return (button.fsStyle & TBSTYLE_SEP) != 0; }

// The longest start of `text` of at most `limit` bytes that ends on a
// whole UTF-8 character.
size_t utf8Prefix(const std::string& text, size_t limit);
// The number of characters of a UTF-8 text, and the bytes of its first
// `count` characters.
size_t utf8Length(const std::string& text);
size_t utf8PrefixOfChars(const std::string& text, size_t count);

}  // namespace zylmain
