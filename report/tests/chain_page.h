#pragma once
// A page that holds a chain of detail zooms among plain rectangles, for the
// tests of zoom chains and of the commands that keep them together.
#include "detail_zoom.h"
#include "image_frame.h"
#include "picture_support.h"
#include "report_model.h"
#include "zoom_page.h"

#include <string>
#include <vector>

namespace reptest {

// A page of rectangles "under", "middle" and "top" around a chain: the
// source S with zoom Z1 onto target T1, and zoom Z2 taken from T1 onto T2;
// the connectors of Zn are Ana and Anb. In page order: under S middle Z1
// T1 A1a A1b Z2 T2 A2a A2b top.
struct ChainPage {
    CZylReportModel ownModel;
    CZylReportModel& model;  // its own, or the page given (a document's)
    ZoomPageSetting setting{model};
    CODRectComponent* under = named(new CODRectComponent(CRect(0, 0, 50, 50)), "under");
    CODRectComponent* middle = named(new CODRectComponent(CRect(0, 0, 50, 50)), "middle");
    CODRectComponent* top = named(new CODRectComponent(CRect(0, 0, 50, 50)), "top");
    CZylReportImage* source = named(new CZylReportImage, "S");
    CZylReportZoomComponent* first = named(new CZylReportZoomComponent, "Z1");
    CZylReportZoomComponent* second = named(new CZylReportZoomComponent, "Z2");
    CZylReportImage* target = nullptr;
    CZylReportImage* secondTarget = nullptr;

    ChainPage() : ChainPage(ownModel) {}
    explicit ChainPage(CZylReportModel& page) : model(page) {
        source->CreateParts(100, 100, 700, 500);
        source->GetPicture()->SetDIB(pictest::makePicture(600, 400, 24));
        source->RecalcLayout(0);
        insert(under);
        insert(source);
        insert(middle);
        target = mark(source, first, "1");
        secondTarget = mark(target, second, "2");
        insert(top);
    }
    template <class Component>
    static Component* named(Component* component, const char* name) {
        component->SetName(name);
        return component;
    }

    void insert(CODComponent* component) { model.CODModel::InsertComponent(component); }

    // The detail-zoom tool's order; the area lies near the picture's right
    // and bottom edges.
    CZylReportImage* mark(CZylReportImage* frame, CZylReportZoomComponent* zoom, const std::string& n) {
        const CRect p = frame->GetPicture()->GetBounds();
        const CRect area(p.right - p.Width() / 3, p.bottom - p.Height() / 3, p.right - p.Width() / 6,
                         p.bottom - p.Height() / 6);
        CODComponentSet created;
        zoom->CreateFromImage(frame, area, created);
        zoom->Create();
        insert(zoom);
        const char* names[] = {"T", "A", "A"};
        const char* ends[] = {"", "a", "b"};
        for (int i = 0; i < created.GetSize(); ++i) {
            created.GetAt(i)->SetName((names[i] + n + ends[i]).c_str());
            insert(created.GetAt(i));
        }
        zoom->LinkFrames();
        zoom->Update(1, 0);
        return static_cast<CZylReportImage*>(created.GetAt(0));
    }

    CODComponent* byName(const char* name) const {
        for (int i = 0; i < model.GetComponentCount(); ++i)
            if (model.GetComponent(i)->GetName() == name) return model.GetComponent(i);
        return nullptr;
    }

    CODComponentSet setOfNames(const std::vector<const char*>& names) const {
        CODComponentSet set;
        for (const char* name : names) set.Add(byName(name));
        return set;
    }

    // A frame without zooms, "plain", at the end of the page.
    CZylReportImage* addPlainFrame() {
        auto* plain = named(new CZylReportImage, "plain");
        plain->CreateParts(1200, 100, 1600, 400);
        insert(plain);
        return plain;
    }
};

}  // namespace reptest
