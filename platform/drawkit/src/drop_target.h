#pragma once
// The view's window as a drop target of components: each step of a drag
// over it goes to the window's controller.
#include "drawkit/controller.h"

class CODDropTarget : public COleDropTarget {
public:
    explicit CODDropTarget(CODController* controller) : m_controller(controller) {}
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override {
        return m_controller->OnDragEnterPage(data, keys, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD keys, CPoint point) override {
        return m_controller->OnDragOverPage(keys, point);
    }
    void OnDragLeave(CWnd*) override { m_controller->OnDragLeavePage(); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
        return m_controller->OnDropOnPage(data, effect, point);
    }

private:
    CODController* m_controller;
};

// The drop source of a drag of components: notes on its controller whether
// the pointer left the start rectangle (else the press was a click).
class CODDropSource : public COleDropSource {
public:
    explicit CODDropSource(CODController* controller) : m_controller(controller) {}
    BOOL OnBeginDrag(const RECT& start) override {
        const BOOL began = COleDropSource::OnBeginDrag(start);
        m_controller->m_dragLeftStart = began != 0;
        return began;
    }

private:
    CODController* m_controller;
};
