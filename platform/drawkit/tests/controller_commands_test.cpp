// Menu commands sent to a viewport's window reach the controller's own
// command handlers through the messages the window hands it; a command
// its update handler disables is not carried out, and one it has no
// handler for is left to the window.
#include <gtest/gtest.h>

#include "controller_window.h"
#include "kit_fixtures.h"

#include <vector>

namespace {

constexpr UINT kOffered = 100, kWithheld = 101, kUnknown = 102;

class CommandController : public CODController {
public:
    using CODController::CODController;
    std::vector<UINT> carried;

protected:
    void OnCommand(UINT id) { carried.push_back(id); }
    void OnUpdate(CCmdUI* ui) { ui->Enable(ui->m_nID == kOffered); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandController, CODController)
ON_COMMAND_RANGE(kOffered, kWithheld, &CommandController::OnCommand)
ON_UPDATE_COMMAND_UI_RANGE(kOffered, kWithheld, &CommandController::OnUpdate)
END_MESSAGE_MAP()

}  // namespace

TEST(ControllerCommands, MenuCommandsReachTheControllersHandlersWhenOffered) {
    CODModel model;
    kittest::ControllerWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CODViewport viewport;
    viewport.Attach(window.m_hWnd);
    CommandController controller(&viewport);
    window.controller = &controller;
    viewport.SetModel(&model);
    LRESULT result = -1;
    EXPECT_TRUE(controller.HandleMessage(WM_COMMAND, kOffered, 0, &result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(controller.HandleMessage(WM_COMMAND, kWithheld, 0, &result)) << "taken, and not carried out";
    EXPECT_FALSE(controller.HandleMessage(WM_COMMAND, kUnknown, 0, &result));
    // A control's notification is not a menu command.
    EXPECT_FALSE(controller.HandleMessage(WM_COMMAND, kOffered, LPARAM(window.m_hWnd), &result));
    window.SendMessage(WM_COMMAND, kOffered, 0);
    EXPECT_EQ(controller.carried, (std::vector<UINT>{kOffered, kOffered}));
    window.controller = nullptr;
    viewport.SetModel(nullptr);
    viewport.Attach(nullptr);
    window.DestroyWindow();
}
