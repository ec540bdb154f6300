#pragma once
// The "Projection" page's template, controls, commands, images and texts.
#include <windows.h>

namespace pixutil::vis3d {

constexpr UINT kPageDialog = 50;  // language-relative
constexpr UINT kHelpContext = 12723;

constexpr int kKindBar = 6000;
constexpr int kKindBarPlace = 1122;
constexpr UINT kKindImages = 156;
constexpr int kSkipEnds = 1123;
constexpr int kDirection = 1405;
constexpr int kRatio = 1408;
constexpr int kCurrentField = 1016;
constexpr int kFirstField = 1017;
constexpr int kLastField = 1018;
constexpr int kZoomField = 1020;
constexpr int kZoomZField = 1022;
constexpr int kSlider = 8300;
constexpr int kSliceBarPlace = 8301;
constexpr int kSliceBar = 8302;
constexpr UINT kPlayerImages = 157;

// The slice bar's commands.
constexpr int kReverse = 8303;
constexpr int kPlay = 8305;
constexpr int kFirstFrame = 8306;
constexpr int kPreviousFrame = 8307;
constexpr int kNextFrame = 8308;
constexpr int kLastFrame = 8309;
constexpr int kOptions = 8312;

// Texts (language-relative).
constexpr UINT kCaption = 661;
constexpr UINT kPlayingStatus = 662;
constexpr UINT kFirstTip = 663;
constexpr UINT kComputingStatus = 674;
constexpr UINT kIncompatibleUnits = 677;

// The page's one timer: a slice while playing, else the computation put
// off while the slider's thumb moves.
constexpr UINT_PTR kTimer = 1;
constexpr UINT kSliderDelay = 500;

}  // namespace pixutil::vis3d
