#pragma once
// The interactive position dialogs of the processing commands: a dialog
// that edits an x position shown as a marker line on the graph, closed and
// reopened around a mouse pick of that position.
#include <windows.h>

#include <functional>

#include "slot_types.h"

// The marker position that the zero-loss calibration, the x shift and the
// normalisation share.
double& vurMarkerPosition();

// Runs `dialog` (its result) in the loop: the marker line at `position`,
// and after each end with `pickButton` a pick of the position on the graph
// and the dialog again. The pick-mode flag is set while it runs.
INT_PTR vurRunPositionDialog(const tagSPCSLOT& source, double& position, int pickButton,
                             const std::function<INT_PTR()>& dialog);

// A numeric position field of a dialog: bound to `position` within the
// limits with the increments the commands give (the x step, 5 % of the
// extent). `snap` takes a typed value: it snaps the position to a channel,
// redisplays the field and moves the marker line; the snapped channel.
class CSpcPositionField {
public:
    void bind(HWND dialog, int id, const tagSPCSLOT& source, double* position, double low, double high);
    // Call on the field's EN_CHANGE: false when the text is no number in range.
    bool changed(LONG* channel = nullptr);
    void redisplay();

private:
    HWND field_ = nullptr;
    const tagSPCSLOT* source_ = nullptr;
    double* position_ = nullptr;
    bool updating_ = false;
};

// The width at half maximum of the peak at channel c of a slot, searched
// within its displayed channels when it uses them, else all.
double vurHalfMaximumWidth(const tagSPCSLOT& slot, LONG c);

// The start of the commands that work on the graph: the spectrum window
// forward, the one-source checks on the roles (an ordinary source), the
// source shown for picking. False when refused.
bool vurStartGraphCommand(WORD& source, WORD& dest);

// Makes a source the current graph and switches its cursor pairs off, as
// the dialogs that show positions on it do first.
void vurShowSourceForPicking(WORD source);

// A source's view zoomed for a dialog onto the channels from - w to to + w
// (moved inside the spectrum, 2w + 2 channels where it would leave it)
// with a linear x axis; the view and the log-x mode come back at the end.
class CSpcPeakZoom {
public:
    CSpcPeakZoom(WORD source, LONG from, LONG to, LONG w);
    ~CSpcPeakZoom();
    CSpcPeakZoom(const CSpcPeakZoom&) = delete;
    CSpcPeakZoom& operator=(const CSpcPeakZoom&) = delete;
    LONG low() const { return low_; }
    LONG high() const { return high_; }

private:
    WORD source_;
    LONG first_, last_, low_, high_;
    WORD logMode_;
};
