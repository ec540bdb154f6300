#include "report_rotate_command.h"

#include "detail_zoom.h"
#include "image_frame.h"
#include "report_accessors.h"
#include "selection_status.h"

#include <algorithm>
#include <functional>
#include <vector>

IMPLEMENT_DYNAMIC(CZylReportRotateCommand, CODRotateCommand)

namespace {

// The set with each frame followed by its zooms and zooms on their own
// left out.
CODComponentSet turnedComponents(const CODComponentSet& set) {
    CODComponentSet list;
    for (int i = 0; i < set.GetSize(); ++i) {
        CODComponent* component = set.GetAt(i);
        if (dynamic_cast<CZylReportZoomComponent*>(component)) continue;
        if (list.Find(component) < 0) list.Add(component);
        if (auto* frame = dynamic_cast<CZylReportImage*>(component)) {
            CODComponentSet zooms;
            frame->CollectDetailZooms(zooms);
            for (int z = 0; z < zooms.GetSize(); ++z)
                if (list.Find(zooms.GetAt(z)) < 0) list.Add(zooms.GetAt(z));
        }
    }
    return list;
}

// The turn its parts show becomes the frame's own, and it lays itself
// out for it.
void relayOut(CZylReportImage* frame) {
    frame->NormaliseRotation(frame->GetStoredRotation());
    // The picture's pixels turn first: the layout fits the picture as the
    // page now shows it, taller than wide after a quarter turn of a wide one.
    if (CZylReportImageComponent* picture = frame->GetPicture()) picture->TurnToTransform();
    // Without legend colours there is no Z scale to draw turned.
    if (frame->GetZColorTable()) frame->CreateZScaleMetafile();
    frame->RecalcLayout(0);
}

// A turned frame lays itself out; up the chain of zooms it shows, each
// source frame does the same; the last one reached brings its zooms up to
// date. Undoing only walks the chain.
void followUp(CZylReportImage* frame, bool undo) {
    CODComponentSet seen;
    for (;;) {
        seen.Add(frame);
        if (undo) frame->NormaliseRotation(frame->GetStoredRotation());
        else relayOut(frame);
        auto* zoom = dynamic_cast<CZylReportZoomComponent*>(frame->GetZoomLink());
        CZylReportImage* source = zoom ? zoom->GetSource() : nullptr;
        if (!source || seen.Find(source) >= 0) break;
        frame = source;
    }
    frame->UpdateDetailZooms(TRUE, FALSE);
}

// The frames of the turned components, those inside groups and records
// included, each once.
std::vector<CZylReportImage*> turnedFrames(const CODComponentSet& turned) {
    std::vector<CZylReportImage*> frames;
    std::function<void(CODComponent*)> walk = [&](CODComponent* component) {
        auto* frame = dynamic_cast<CZylReportImage*>(component);
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
        for (int i = 0; i < component->GetChildCount(); ++i) walk(component->GetChild(i));
    };
    for (int i = 0; i < turned.GetSize(); ++i) walk(turned.GetAt(i));
    return frames;
}

}  // namespace

BOOL CZylReportRotateCommand::turn(bool undo) {
    const CODComponentSet saved = m_components;
    m_components = turnedComponents(saved);
    BOOL result = FALSE;
    try {
        result = undo ? CODRotateCommand::Unexecute() : CODRotateCommand::Execute();
    } catch (...) {
        m_components = saved;
        throw;
    }
    const CODComponentSet turned = m_components;
    if (!result) {
        m_components = saved;
        return FALSE;
    }
    // Every frame turned, not the first alone, and those inside turned
    // groups too: each has its own scale bars and zooms. A frame that cannot follow takes the turn back with all
    // the others, so that the page stays as it was.
    const std::vector<CZylReportImage*> frames = turnedFrames(turned);
    try {
        for (CZylReportImage* frame : frames) followUp(frame, undo);
    } catch (CException*) {
        undo ? CODRotateCommand::Execute() : CODRotateCommand::Unexecute();
        for (CZylReportImage* frame : frames) relayOut(frame);
        m_components = saved;
        throw;
    }
    m_components = saved;
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
    return result;
}

BOOL CZylReportRotateCommand::Execute() { return turn(false); }

BOOL CZylReportRotateCommand::Unexecute() { return turn(true); }
