#pragma once
// The steps of the desktop tests that change the caption text of a report
// by keyboard: the report (a group holding the text "Caption") made with
// the page model and opened through File > Open, the caption's new text
// set through Report > Component > Set Text, and the caption's pixels in
// the window counted in its colour.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <orvtest/orvtest.h>

#include "colour_pixels.h"
#include "desktop_session.h"
#include "framed_report.h"

namespace desktop {

inline constexpr Colour kCaptionTextColour{GetRValue(reptest::kCaptionColour), GetGValue(reptest::kCaptionColour),
                                           GetBValue(reptest::kCaptionColour), 40};

// Starts the workbench and opens the captioned report `name`.zrd made in
// `folder`; the main window's id, "" after a failure.
inline std::string openCaptionedReport(std::unique_ptr<Child>& app, const std::filesystem::path& folder,
                                       const std::string& name) {
    const std::string report = reptest::makeCaptionedReport(
        (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), folder / "made", folder, name);
    if (report.empty()) return "";
    std::filesystem::create_directories(orvtest::homeDir());
    std::ofstream(orvtest::homeDir() / "orvantix.ini") << "[Report]\nDocumentDirectory=" << folder.string() << "\n";
    const std::string main = startWorkbench(app, folder, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    if (main.empty() || !openFileByKeys(main, name + ".zrd").empty()) return "";
    return main;
}

// Report > Component > Set Text; the caption is the first (and only) text
// of the list. TRUE once the dialog has closed.
inline bool setCaptionByKeys(const std::string& main, const std::string& text, const std::string& picture) {
    focus(main);
    const std::string dialog = keysFor({"alt+r", "m", "x"}, "^Set Text$");
    if (dialog.empty()) return false;
    focus(dialog);
    keys({"alt+n"});
    typeText(text);
    screenshot(picture);
    keys({"Return"});
    return gone("^Set Text$");
}

// Pixels of the window in the caption's colour once `shown` holds for
// them and they no longer change; -1 when `shown` never held.
inline int captionPixelsWhen(const std::string& main, const std::string& name, const std::function<bool(int)>& shown) {
    if (!waitFor([&] { return shown(colourPixels(main, name, kCaptionTextColour)); })) return -1;
    return settledColourPixels(main, name, kCaptionTextColour);
}

}  // namespace desktop
