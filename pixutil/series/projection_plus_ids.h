#pragma once
// The "Projection Plus" page's template, controls, texts and timer; its
// kind tool bar, kind texts and status of the computation are the
// "Projection" page's (visualize3d_ids.h).
#include <windows.h>

namespace pixutil::projection_plus {

constexpr UINT kDialog = 52;  // language-relative
constexpr UINT kHelpContext = 12724;

constexpr int kZoomField = 8351;
constexpr int kBorderField = 8352;
constexpr int kTiltXField = 8353;
constexpr int kTiltZField = 8354;
constexpr int kRangeField = 8355;
constexpr int kExecuteButton = 8356;
constexpr int kStepField = 8357;
constexpr int kSizeField = 8358;
constexpr int kStereoAngleField = 8359;
constexpr int kRewindBox = 1417;
constexpr int kMovieButton = 1422;
constexpr int kAutoRefreshBox = 1432;
constexpr int kParallelBox = 1433;
constexpr int kStereoBox = 1435;
constexpr int kSkipEndsBox = 1436;
constexpr int kHelpButton = 9;

// Texts (language-relative).
constexpr UINT kSumText = 657;
constexpr UINT kMaximumText = 658;
constexpr UINT kMinimumText = 659;
constexpr UINT kBufferingText = 675;
constexpr UINT kWritingText = 676;
constexpr UINT kZeroStepText = 2960;
constexpr UINT kNoTemporaryFileText = 2961;

constexpr UINT_PTR kMovieTimer = 1;

}  // namespace pixutil::projection_plus
