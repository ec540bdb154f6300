#pragma once
// The undoable change of an image frame's settings from the image options
// page: which parts it shows, how the picture is fitted, the page's
// fixed magnification and the scale-bar kind.
#include "report_command.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class CZylReportImage;

class CZylReportImagePropCommand : public CZylReportCommand {
    DECLARE_DYNAMIC(CZylReportImagePropCommand)
public:
    static constexpr UINT kTypeID = 1026;
    explicit CZylReportImagePropCommand(CODModel* model) : CZylReportCommand(model, "ImageProp Command", kTypeID) {}
    // The values of check boxes 208, 209, 210, 231, 232, 205, 206, 207 and
    // 214, the fixed magnification and the scale-bar kind.
    void SetValues(int outline, int magnification, int xScale, int yScale, int zScale, int recorded, int fitted,
                   int standard, int fixed, double fixedMagnification, int scaleBar);
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    // One value for each of the nine switches; none where the frame
    // lacks the property.
    using Switches = std::array<std::optional<int>, 9>;
    struct Settings {
        Switches switches;
        double fixedMagnification = 0;
        std::optional<int> scaleBar;
    };
    static Settings read(const CZylReportImage& frame);
    // `create`: switches of the shown scales and the scale-bar kind are
    // made where missing; without it a missing value is taken away.
    void apply(CZylReportImage& frame, const Settings& settings, const Settings& before, bool create);

    BOOL m_valuesSet = FALSE;
    Settings m_new;
    Settings m_old;
    // The kit transformations of the frame and its parts before Execute:
    // laid out again, the picture comes back only to the nearest float, so
    // undo puts them back as they were.
    std::vector<std::pair<CODComponent*, CODTransform>> m_oldTransforms;
};
