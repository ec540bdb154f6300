#pragma once
// The spectrum module in a test: the host events it joins, an application
// with an MDI main frame and a document manager, the image manager's graph
// page (a test page keeping roles, properties, protection and selection),
// the module started with this program's resources, and (when asked) its
// templates and spectrum window. Message boxes are answered by script.
#include <gtest/gtest.h>

#include <afx/docmanager.h>
#include <afx/file.h>
#include <afx/mdi.h>
#include <afx/winapp.h>

#include <memory>
#include <string>
#include <vector>

#include "orvtest/message_boxes.h"
#include "orvtest/orvtest.h"
#include "slot_types.h"
#include "test_page.h"

using orvtest::drainQueue;

class SpectraFixture : public ::testing::Test, protected orvtest::MessageBoxScript {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the module (after the test set the profile as it needs).
    void start(WORD slotCount = 20, bool window = false, bool manager = true);

    // A spectrum in slot `number` (made with vurSetSpectrum).
    void fill(WORD number, const std::vector<double>& values, double xStart = 0, double xStep = 1,
              const char* title = "Test");
    tagSPCSLOT& slot(WORD number);
    // The current graph (role 4) of the test page.
    void activate(WORD number);

    // A file of the test folder written with `bytes` / read whole.
    std::string path(const std::string& name) const;
    static void write(const std::string& file, const std::string& bytes);
    static std::string read(const std::string& file);

    // A file reader or writer of the module on a file of the test folder.
    BOOL load(BOOL (*reader)(CFile&, WORD), const std::string& file, WORD number);
    BOOL save(BOOL (*writer)(CFile&, WORD), const std::string& file, WORD number);

    // Message boxes answered OK, their texts kept in `messages`.
    void recordMessages();
    std::vector<std::string> messages;

    CWinApp* app = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
    std::unique_ptr<zylgaltest::TestPage> page;
    bool started = false;
};
