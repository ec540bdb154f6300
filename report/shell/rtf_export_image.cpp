// Image components into RTF pictures: the part of the image the component
// shows (resampled and compressed as the export's options say), and the
// document variables that tell where each picture came from.
#include "rtf_exporter.h"

#include "frame_scale.h"
#include "image_component.h"
#include "image_frame.h"
#include "report_accessors.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "rtf_export_units.h"
#include "rtf_pictures.h"

#include <zylbase/multi_files.h>
#include <zylbase/tiff_directories.h>
#include <zylmath/zylmath.h>
#include <zylutil/messages.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr UINT kStrImageFileMissing = 2529;
constexpr UINT kStrImageDatabaseUnavailable = 2711;
constexpr int kImageDatabaseUnavailable = 1058;
constexpr int kNoDatabaseLink = 1063;
constexpr int kSixteenBits = 16;
constexpr DWORD kOldJpeg = 6;
constexpr WORD kSecondSourceItem = 9;

// Conversion flags: the file needs converting, holds 16-bit samples,
// names a second source; the picture's quarter turns.
constexpr long kFlagConvert = 0x1;
constexpr long kFlagSixteenBits = 0x2;
constexpr long kFlagSecondSource = 0x4;
constexpr long kFlagTurned90 = 0x10000;
constexpr long kFlagTurned180 = 0x20000;
constexpr long kFlagTurned270 = 0x40000;

// The error code overload is used so that an unreadable path counts as missing instead of
// throwing. A folder does not count either.
bool exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The TIFF flags of the file's first directory.
long tiffFlags(const CString& file) {
    // Works in two passes: the directory list gives sample size and compression, then the file is
    // opened again to go through the items of each tag. If the second pass fails, the flags of the
    // first still count.
    long flags = 0;
    DWORD count = 0;
    tagMTIFIFD* directories = mtifGetIFDList(file.GetString(), &count);
    // A file whose directories cannot be read gives no flags, the same as one with nothing
    // special.
    if (!directories) return 0;
    if (directories[0].dwBitsPerSample == kSixteenBits) flags |= kFlagSixteenBits;
    if (directories[0].dwCompression == kOldJpeg) flags |= kFlagConvert;
    DWORD pages = 0;
    const int stream = tifOpenReadFile(file.GetString(), &pages);
    if (stream >= 0) {
        if (BYTE* entries = tifGetTagList(stream, pages, &directories[0])) {
            for (DWORD i = 0; i < directories[0].dwTagCount; ++i) {
                DWORD itemCount = 0;
                // A TIFF directory entry takes 12 bytes, so entry 3 starts at byte 36 of the list.
                tagMTIFITEM* items = mtifGetTagItems(stream, entries + 12 * i, &itemCount);
                for (DWORD k = 0; k < itemCount; ++k)
                    if (items[k].wId == kSecondSourceItem) flags |= kFlagSecondSource;
                // Freed in each round, as each tag brings its own array; the tag list, the stream
                // and the directories follow below in the reverse order of their opening.
                mtifFreeItems(items);
            }
            mtifFreeTagList(entries);
        }
        tifCloseReadFile(stream);
    }
    mtifFreeIFDList(directories);
    return flags;
}

// The pattern must take exactly one int, as "ImagePath%d" does: 3 gives "ImagePath3".
CString format(const char* pattern, int number) {
    CString text;
    text.Format(pattern, number);
    return text;
}

}  // namespace

// The rotation is in tenths of a degree, and only the three exact quarter turns set a flag. The
// TIFF flags need a readable file, but the turns are noted for other file types and for an empty
// name too.
long CRtfExporter::GetConversionFlags(const CString& imageFile, int rotation) {
    long flags = 0;
    const int dot = imageFile.ReverseFind('.');
    if (dot >= 0 && strcasecmp(imageFile.Mid(dot).GetString(), ".tif") == 0) flags |= tiffFlags(imageFile);
    if (rotation == 900) flags |= kFlagTurned90;
    if (rotation == 1800) flags |= kFlagTurned180;
    if (rotation == 2700) flags |= kFlagTurned270;
    // Each other flag brings the convert flag with it. A 16-bit TIFF turned by 900 gives 0x2 +
    // 0x10000 + 0x1 = 0x10003, which writeImageVariables writes as 65539.
    if (flags) flags |= kFlagConvert;
    return flags;
}

// The picture has to be loaded before the later steps, since applyPictureData copies from it and
// writeImageVariables asks for its DIB.
void CRtfExporter::ConvertImage(CZylReportImageComponent& component, CRtfPictureShape& shape) {
    // Pictures are loaded when they are first drawn: one that the page has
    // not shown yet in the export's picture mode is loaded now.
    component.EnsurePicture();
    SetShapeRect(component, shape);
    applyFlips(component, shape);
    applyLineAttributes(component, shape, FALSE);
    applyPictureData(component, shape);
    writeImageVariables(component, shape);
}

void CRtfExporter::applyPictureData(CZylReportImageComponent& component, CRtfPictureShape& shape) {
    // Both stay 0 for an image that is not in a frame, and resampling is then not applied.
    int width = 0, height = 0;
    const CRect bounds = component.GetBounds();
    if (auto* frame = dynamic_cast<CZylReportImage*>(component.GetParent())) {
        const CZylFrameScale scale(frame->GetCalibration(), frame->GetRotation(), bounds,
                                   repGetUnitConverter(TRUE) ? *repGetUnitConverter(TRUE) : CODUnitConverter());
        width = scale.GetShownWidth();
        height = scale.GetShownHeight();
        if (m_settings.resample) {
            // A frame that shows nothing of its image gets a picture of one pixel, whatever its
            // size on the page.
            if (width == 0 || height == 0) {
                width = height = 1;
            } else {
                // When resampling, the pixel count follows from the size on the page: 3 inches at
                // 300 pixels per inch give 900. At least one pixel is kept for very thin pictures.
                width = std::max(1, matRoundD(rtfLogicalToInches(bounds.Width()) * m_settings.resolution));
                height = std::max(1, matRoundD(rtfLogicalToInches(bounds.Height()) * m_settings.resolution));
            }
        }
    }
    HGLOBAL shown = nullptr;
    component.CopyDIBRect(&shown, bounds.left, bounds.top, bounds.right, bounds.bottom);
    shape.SetDIB(shown, width, height, TRUE);
    if (m_settings.useJpeg) shape.SetJpegQuality(m_settings.jpegQuality, 0);
}

// The image file of a report image: where the report database keeps it,
// moved into the report's companion folder when it is not found there.
// Problems are told to the user; the export goes on with what was found.
CString CRtfExporter::findImageFile(LONG imageId) {
    CZylReportDatabase& database = m_model->GetDatabase();
    std::string path;
    try {
        database.GetImageFile(&path, imageId, 0);
        // For a read-only database the move is tried even if the file is there. The path changes
        // only if the move succeeds.
        if (database.IsReadOnly() || !exists(path)) {
            std::string moved;
            if (database.RelocateFilePath(path, &moved)) path = moved;
        }
        // The warning does not clear the path, so a missing file's path is still returned and ends
        // up in the ImagePath variable.
        if (!exists(path))
            utlWarning(repGetModule().GetResourceHandle(), nullptr, kStrImageFileMissing, MB_OK | MB_ICONEXCLAMATION,
                       path.c_str());
    } catch (CException* e) {
        // Exceptions do not leave this method, so one unreachable image does not stop the export.
        // This branch shows its own message and therefore has to delete the exception itself.
        if (repErrorNumber(e) == kImageDatabaseUnavailable) {
            e->Delete();
            repMessageBox(0, repLoadString(kStrImageDatabaseUnavailable), MB_OK | MB_ICONEXCLAMATION, IDOK);
        } else {
            repReportException(e);
        }
    }
    return path.c_str();
}

void CRtfExporter::writeImageVariables(CZylReportImageComponent& component, CRtfPictureShape& shape) {
    // One number is used for the shape's id, its name and all its variables. It is how the picture
    // ZylImage3 is matched with ImagePath3 and the rest, so it must be taken only once per image.
    const int number = m_imageNumber++;
    shape.SetId(format("%d", number).GetString());
    HGLOBAL picture = nullptr;
    component.GetDIB(&picture);
    if (!picture) shape.SetNoReplacement(TRUE);
    shape.SetName(format("ZylImage%d", number).GetString());

    const LONG imageId = component.GetImage(TRUE);
    // An image that does not come from the database gets an empty path, flags of 0 and no link,
    // but its variables are written all the same.
    const bool databaseImage = imageId != CZylReportImageComponent::kNoImage;
    const CString imageFile = databaseImage ? findImageFile(imageId) : CString();
    const long flags = databaseImage ? GetConversionFlags(imageFile, component.GetPictureRotation()) : 0;
    double cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    component.GetCropPercent(&cropLeft, &cropRight, &cropTop, &cropBottom);
    std::string databasePath;
    LONG recordId = 0;
    if (databaseImage && dynamic_cast<CZylReportImage*>(component.GetParent())) {
        try {
            std::string dbid;
            m_model->GetDatabase().GetImageDatabaseLink(imageId, &recordId, &dbid, &databasePath);
        } catch (CException* e) {
            // Having no link is a normal case, so path and record are reset and the export goes
            // on. Any other error is passed on undeleted to the caller.
            if (repErrorNumber(e) != kNoDatabaseLink) throw;
            e->Delete();
            databasePath.clear();
            recordId = 0;
        }
    }

    auto variable = [number, this](const char* pattern, const CString& value) {
        SetDocVariable(format(pattern, number).GetString(), value.GetString());
    };
    CString text;
    variable("ImagePath%d", imageFile);
    text.Format("%ld", flags);
    variable("Converting%d", text);
    const std::pair<const char*, double> crops[] = {{"CropPercentLeft%d", cropLeft},
                                                    {"CropPercentRight%d", cropRight},
                                                    {"CropPercentTop%d", cropTop},
                                                    {"CropPercentBottom%d", cropBottom}};
    for (const auto& [name, value] : crops) {
        // Written with six decimals, so 12.5 becomes "12.500000".
        text.Format("%f", value);
        variable(name, text);
    }
    // These are written without a value, so that each picture has the same set of variable names.
    for (const char* empty : {"Height%d", "Width%d", "CalibrationUnit%d"}) variable(empty, CString());
    variable("DatabasePath%d", databasePath.c_str());
    // Without a database link the record is written as "0" and the path above as an empty text.
    variable("ID%d", format("%d", int(recordId)));
}
