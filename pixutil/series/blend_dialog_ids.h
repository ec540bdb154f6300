#pragma once
// The blending dialogs' templates, controls, help topics and timer.
#include <windows.h>

namespace pixutil {

constexpr UINT kBlendDialog = 26;        // language-relative
constexpr UINT kBlendSeriesDialog = 27;  // language-relative
constexpr int kBlendWeightField = 1161;
constexpr int kSeriesStartField = 1162;
constexpr int kSeriesStepField = 1163;
constexpr int kSeriesEndField = 1164;
constexpr int kSeriesPreviewButton = 1165;
constexpr int kBlendHelpButton = 9;
constexpr DWORD kBlendHelpContext = 12650;
constexpr DWORD kBlendSeriesHelpContext = 12651;
// Runs for a second after a preview, so that the Escape that ended it does
// not cancel the dialog.
constexpr UINT_PTR kPreviewTimer = 1;

}  // namespace pixutil
