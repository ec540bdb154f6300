#pragma once
// The general and fill pages of the component property sheet. The general
// page adds, for an image frame, the path of its stored image with two
// boxes: whether it lies outside the report's folder and whether the file
// exists. The fill page keeps its colour disabled while the transparent
// switch is ticked.
#include <drawkit/comp_pages.h>

inline constexpr int kImageFileLabel = 1069, kImageFileField = 1070, kImageOutsideBox = 1071,
                     kImageExistsBox = 1072;

class CZylGeneralCompPP : public CODGeneralCompPP {
    DECLARE_DYNAMIC(CZylGeneralCompPP)
public:
    explicit CZylGeneralCompPP(CODGeneralRecord* record) : CODGeneralCompPP(record) {}

protected:
    BOOL OnInitDialog() override;

private:
    void AddImageFileControls();
};

class CZylFillCompPP : public CODFillCompPP {
    DECLARE_DYNAMIC(CZylFillCompPP)
public:
    explicit CZylFillCompPP(CODFillRecord* record) : CODFillCompPP(record) {}

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void enableColour();
};

// The image file lies outside the report's companion folder: it does not
// lie in the folder of `reportPath` (compared without regard to case, as
// paths are on the report's file systems).
BOOL repImageOutsideReportFolder(const CString& reportPath, const CString& imagePath);
