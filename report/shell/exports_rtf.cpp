/*
 * Writes the open report as RTF and decides whether a send copy becomes a container or an RTF
 * document. rtfExportToFile reads the send options from the profile, looks at the target's
 * extension and passes the work to repSaveAsContainer or to repExportRtf. The latter packs its
 * arguments into a settings object and runs the exporter with it.
 */
#include "exports_rtf.h"

#include "exports_containers.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_shell.h"
#include "rtf_exporter.h"

#include <afx/module_state.h>
#include <zylmain/documents.h>
#include <zylutil/profile.h>

#include <strings.h>

#include <string>

namespace {

// The profile section and keys of the send options (the send-format page
// writes the same).
constexpr UINT kStrSendSection = 802;
constexpr UINT kStrSendReduced = 803, kStrSendResample = 804, kStrSendResolution = 805, kStrSendJpeg = 806,
               kStrSendQuality = 807;
constexpr int kUserProfile = 3;

int sendOption(const CString& section, UINT key, int defaultValue) {
    return appGetProfileInt(section, repLoadString(key), defaultValue, kUserProfile);
}

bool isContainerExtension(const std::string& path) {
    // The last dot counts only when no slash or backslash follows it: "a.zrc/report" has no
    // extension here, while "a.b.ZRC" ends in ".ZRC" and matches.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos) return false;
    const char* extension = path.c_str() + dot;
    return strcasecmp(extension, ".zrc") == 0 || strcasecmp(extension, ".ztc") == 0;
}

}  // namespace

extern "C" int repExportRtf(LPCSTR path, int reducedPictures, int useJpeg, int resample, int resolution,
                            int jpegQuality) {
    CRtfExportSettings settings;
    settings.reducedPictures = reducedPictures != 0;
    settings.useJpeg = useJpeg != 0;
    settings.resample = resample != 0;
    settings.resolution = resolution;
    settings.jpegQuality = jpegQuality;
    try {
        CRtfExporter exporter(settings);
        // Only kWritten becomes 1. A CException from the exporter is shown and answered with 0
        // instead of being passed on to the caller.
        return exporter.Export(path ? path : "") == CRtfExporter::kWritten ? 1 : 0;
    } catch (CException* e) {
        repReportException(e);
        return 0;
    }
}

int rtfExportToFile(HWND window, LPCSTR path) {
    CAfxResourceScope resources(repGetResourceHandle());
    const CString section = repLoadString(kStrSendSection);
    const int reduced = sendOption(section, kStrSendReduced, 0);
    const int resample = sendOption(section, kStrSendResample, 0);
    const int resolution = sendOption(section, kStrSendResolution, 75);
    const int useJpeg = sendOption(section, kStrSendJpeg, 0);
    const int quality = sendOption(section, kStrSendQuality, 75);
    const std::string target = path ? path : "";
    if (isContainerExtension(target)) {
        // Zeroed and one byte longer than the size passed on, so the path stays terminated even if
        // all MAX_PATH bytes are filled.
        char document[MAX_PATH + 1] = {};
        if (!docGetPathName(window, document, MAX_PATH, 0)) return 0;
        return repSaveAsContainer(document, target.c_str(), 1);
    }
    return repExportRtf(target.c_str(), reduced, useJpeg, resample, resolution, quality);
}
