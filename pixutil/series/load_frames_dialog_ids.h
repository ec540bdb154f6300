#pragma once
// The "Load Frames" dialog's template, controls and timer.
#include <windows.h>

namespace pixutil {

constexpr UINT kLoadFramesDialog = 40;  // language-relative
constexpr int kPathText = 1299;
constexpr int kFrameList = 1285;
constexpr int kSizeText = 1301;
constexpr int kModeBox = 1308;
constexpr int kFirstField = 1289;
constexpr int kStepField = 1290;
constexpr int kLastField = 1291;
constexpr int kPreviewBox = 1298;
constexpr int kFocusedText = 1305;
constexpr int kPreviewArea = 1306;
constexpr int kPictureFrame = 1288;
constexpr int kHelpButton = 9;
// Refreshes the dialog a moment after the list changed.
constexpr UINT_PTR kListChangeTimer = 1;

}  // namespace pixutil
