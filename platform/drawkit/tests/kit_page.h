/*
 * Supplies factories for sample components and a model page assembled from them. componentCases()
 * pairs type names with makers, and every call of a maker returns a new heap object for the caller
 * to own or hand on. fullPage() runs the makers in table order and gives each result records, a
 * turn and flags worked out from its position, then adds a link and a background. Reordering the
 * table therefore changes angles, flags and the linked pair, and breaks the pairing with the
 * probes in the drawing test.
 */
#pragma once
// A page with one component of every kit class, each with records of
// every kind and a transformation of its own.
#include "kit_fixtures.h"

#include <functional>
#include <string>

namespace kittest {

struct ComponentCase {
    // Must equal what GetType() of the made component returns; the drawing test compares the two.
    const char* type;
    std::function<CODComponent*()> make;
};

inline HENHMETAFILE sampleMetafile() {
    // The frame is given in hundredths of a millimetre, so this is 20 by 10 mm. At 96 dots an inch
    // that is about 75.6 by 37.8 pixels, which the 76 by 38 rectangle below fills.
    const RECT frame{0, 0, 2000, 1000};
    // The caller owns the metafile returned at the end and must free it with DeleteEnhMetaFile.
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, blue);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 76, 38);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    // Deleted only after the metafile DC is closed, because a brush must not be deleted while it
    // is selected into a DC.
    DeleteObject(blue);
    return metafile;
}

// The table is built once, on the first call, and the reference stays valid afterwards.
inline const std::vector<ComponentCase>& componentCases() {
    static const std::vector<ComponentCase> cases = {
        {"Group", [] {
             auto* group = new CODComponent;
             group->AppendChild(new CODRectComponent(CRect(10, 10, 40, 40)));
             group->AppendChild(new CODEllipseComponent(CRect(50, 10, 90, 40)));
             return static_cast<CODComponent*>(group);
         }},
        {"Rectangle", [] { return static_cast<CODComponent*>(new CODRectComponent(CRect(10, 20, 110, 80))); }},
        {"Ellipse", [] { return static_cast<CODComponent*>(new CODEllipseComponent(CRect(10, 20, 110, 80))); }},
        {"Point", [] { return static_cast<CODComponent*>(new CODPointComponent(CPoint(50, 60))); }},
        {"Line", [] { return static_cast<CODComponent*>(new CODLineComponent({{10, 10}, {100, 50}, {30, 90}})); }},
        {"Polygon",
         [] { return static_cast<CODComponent*>(new CODPolygonComponent({{10, 10}, {100, 50}, {30, 90}})); }},
        {"Curve", [] {
             return static_cast<CODComponent*>(new CODCurveComponent({{10, 90}, {30, 0}, {80, 0}, {100, 90}}));
         }},
        {"Closed curve", [] {
             // A start point and three points for each of two segments make seven, the last
             // repeating the first at (10, 50) to close the curve.
             return static_cast<CODComponent*>(
                 new CODClosedCurveComponent({{10, 50}, {10, 0}, {110, 0}, {110, 50}, {110, 100}, {10, 100}, {10, 50}}));
         }},
        {"Text", [] {
             auto* text = new CODTextComponent(CRect(10, 10, 190, 60), "Zoom 1");
             text->SetFormat(CODTextComponent::SingleLine);
             return static_cast<CODComponent*>(text);
         }},
        {"Label", [] { return static_cast<CODComponent*>(new CODLabelComponent(CRect(0, 0, 100, 30), "Näme 1")); }},
        {"Symbol", [] {
             auto* symbol = new CODSymbolComponent;
             symbol->AppendChild(new CODEllipseComponent(CRect(20, 10, 80, 70)));
             symbol->SetLabelText("Probe");
             return static_cast<CODComponent*>(symbol);
         }},
        {"Picture", [] {
             auto* picture = new CODMetafileComponent;
             picture->SetRect(CRect(10, 10, 110, 60));
             HENHMETAFILE metafile = sampleMetafile();
             picture->SetMetafile(metafile);
             DeleteEnhMetaFile(metafile);
             return static_cast<CODComponent*>(picture);
         }},
    };
    return cases;
}

// Records of every kind on a component.
inline void addRecords(CODComponent& c) {
    // These four values cover a number, a flag, a text with a character outside ASCII and a
    // colour.
    c.SetValue(0x10001, 7);
    c.GetProperties().SetBool(0x10028, TRUE);
    c.SetValue(0x1002d, CString("µm"));
    c.GetProperties().SetColor(310, RGB(10, 20, 30));
    auto* line = new CODLineProperties;
    line->m_width = 3;
    c.AddProperty(line);
    c.AddProperty(new CODFillProperties);
    c.AddProperty(new CODFontProperties);
    c.AddProperty(new CODEditProperties);
    c.AddProperty(new CODOrientationProperties);
    auto* centre = new CODValueListProperty(OD_PROP_ROTATION_CENTRE, 3);
    centre->SetAt(2, -5);
    c.AddProperty(centre);
}

// Every class on one page, turned and mirrored, with a link and a background.
inline std::unique_ptr<CODModel> fullPage() {
    auto model = std::make_unique<CODModel>();
    int n = 0;
    for (const ComponentCase& c : componentCases()) {
        CODComponent* component = c.make();
        // The increment here sets n for all the lines below, so it has to come before them.
        // Numbering starts at 1.
        component->SetName(CString(c.type) + " " + CString(std::to_string(++n).c_str()));
        addRecords(*component);
        // Steps of 15 degrees, in tenths: the first component turns by 150 and the twelfth by
        // 1800, half a turn.
        component->Rotate(150 * n, 50, 50);
        if (n % 3 == 0) component->Scale(-1, 0.5f, 10, 10);
        component->SetTracking(n % 2);
        component->SetOutlineOnly(n % 4 == 1);
        // The fifth entry, the line, is the one hidden component.
        component->SetVisible(n != 5);
        model->InsertComponent(component);
    }
    auto* link = new CODLinkComponent;
    // Indices count from 0, so the link joins the rectangle and the ellipse. Both are already on
    // the page at this point.
    link->Connect(model->GetComponent(1), model->GetComponent(2));
    model->InsertComponent(link);
    model->SetBackgroundComponent(new CODRectComponent(CRect(0, 0, 2100, 2970)), FALSE);
    model->GetEditProperties()->SetReadOnly(TRUE);
    return model;
}

}  // namespace kittest
