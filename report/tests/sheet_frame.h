#pragma once
// An application with an MDI main frame for spreadsheet windows, whose
// document manager opens table files as the workbench's does; message
// boxes stay off while it lives.
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <orvtest/message_boxes.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>
#include <zylutil/messages.h>

namespace reptest {

struct SheetFrame {
    SheetFrame() {
        utlEnableWarnings(FALSE);
        app = new CWinApp("SheetFrameTest");
        frame = new CMDIFrameWnd;
        frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
        app->m_pMainWnd = frame;
        tagDOCLOADCONTEXT* load = docLoadGetContext();
        shAddDocumentType(&load->dwFlags, &load->result);
    }
    ~SheetFrame() {
        frame->DestroyWindow();
        orvtest::drainQueue();
        delete app;
        utlEnableWarnings(TRUE);
    }
    SheetFrame(const SheetFrame&) = delete;
    SheetFrame& operator=(const SheetFrame&) = delete;

    CWinApp* app = nullptr;
    CMDIFrameWnd* frame = nullptr;
};

}  // namespace reptest
