// Several commands as one: run in order, undone in reverse, all or none;
// the kinds the kit's commands tell.
#include <gtest/gtest.h>

#include <drawkit/drawkit.h>

#include <string>
#include <vector>

namespace {

// Writes what it does into a shared log and refuses when told to.
class LoggedCommand : public CODCommand {
public:
    LoggedCommand(CODModel* model, std::string name, std::vector<std::string>& log, bool refuse = false)
        : CODCommand(model, "Logged"), m_name(std::move(name)), m_log(log), m_refuse(refuse) {}
    BOOL Execute() override {
        // Refuses before writing to the log, so a refused command leaves no entry and the expected
        // logs show only what really ran.
        if (m_refuse) return FALSE;
        m_log.push_back("do " + m_name);
        return TRUE;
    }
    BOOL Unexecute() override {
        m_log.push_back("undo " + m_name);
        return TRUE;
    }

private:
    std::string m_name;
    // Held by reference, so all commands of a test write into one list and their order can be
    // compared. It must be alive whenever Execute or Unexecute runs.
    std::vector<std::string>& m_log;
    bool m_refuse;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(KitMacroCommand, RunsInOrderAndUndoesInReverseThroughTheHistory) {
    CODModel model;
    Log log;
    // Handed to the model by raw pointer. It is still used after the undo and redo below, so the
    // history has to keep it alive.
    auto* macro = new CODMacroCommand(&model);
    for (const char* name : {"a", "b", "c"}) macro->AddCommand(new LoggedCommand(&model, name, log));
    ASSERT_TRUE(model.ExecuteCommand(macro));
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Redo());
    EXPECT_EQ(log, (Log{"do a", "do b", "do c", "undo c", "undo b", "undo a", "do a", "do b", "do c"}));
    EXPECT_EQ(macro->GetCommandCount(), 3);
}

TEST(KitMacroCommand, AFailingCommandTakesBackTheOnesBeforeIt) {
    // In the middle case command 0 runs, 1 refuses and 0 is taken back, while 2 is never reached.
    // The last case shows that taking back goes in reverse, 1 before 0.
    const struct {
        const char* name;
        std::vector<bool> refusing;
        Log log;
    } cases[] = {
        {"first refuses", {true, false}, {}},
        {"middle refuses", {false, true, false}, {"do 0", "undo 0"}},
        {"last refuses", {false, false, true}, {"do 0", "do 1", "undo 1", "undo 0"}},
    };
    for (const auto& c : cases) {
        CODModel model;
        Log log;
        // Owned by the test because execution is expected to fail: a refused macro does not enter
        // the history, as the CanUndo check shows.
        auto macro = std::make_unique<CODMacroCommand>(&model);
        for (size_t i = 0; i < c.refusing.size(); ++i)
            macro->AddCommand(new LoggedCommand(&model, std::to_string(i), log, c.refusing[i]));
        EXPECT_FALSE(model.ExecuteCommand(macro.get())) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_FALSE(model.CanUndo()) << c.name;
    }
    CODModel model;
    EXPECT_FALSE(model.ExecuteCommand(std::make_unique<CODMacroCommand>(&model).get())) << "an empty macro";
}

TEST(KitMacroCommand, MacroOfRealChangesRestoresThePage) {
    CODModel model;
    auto* rect = new CODRectComponent(CRect(0, 0, 100, 50));
    auto* macro = new CODMacroCommand(&model);
    auto* insert = new CODInsertCommand(&model);
    insert->GetComponents().Add(rect);
    // A quarter turn about (50, 25), the centre of the 100 by 50 rectangle, so the bounds become
    // 50 wide and 100 high. The rectangle is not on the page yet; the insert has to be added to
    // the macro first.
    auto* turn = new CODRotateCommand(&model, 900, 50, 25);
    turn->GetComponents().Add(rect);
    macro->AddCommand(insert);
    macro->AddCommand(turn);
    ASSERT_TRUE(model.ExecuteCommand(macro));
    const CRect turned = rect->GetBounds();
    EXPECT_EQ(turned.Width(), 50);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.GetComponentCount(), 0);
    // The rectangle is read while it is off the page, so the undone insert must keep it alive. Its
    // old bounds show that the turn was taken back too.
    EXPECT_EQ(rect->GetBounds(), CRect(0, 0, 100, 50));
    ASSERT_TRUE(model.Redo());
    EXPECT_EQ(model.GetComponentCount(), 1);
    EXPECT_EQ(rect->GetBounds(), turned);
}

TEST(KitCommands, TypeIdsAndHistoryAccess) {
    CODModel model;
    auto* rect = new CODRectComponent(CRect(0, 0, 10, 10));
    std::unique_ptr<CODCommand> commands[] = {
        std::make_unique<CODRotateCommand>(&model, 900, 0.f, 0.f),
        std::make_unique<CODInsertCommand>(&model),
        std::make_unique<CODDeleteCommand>(&model),
        std::make_unique<CODUngroupCommand>(&model, rect),
        std::make_unique<CODOrderCommand>(&model, CODOrderCommand::ToFront),
        std::make_unique<CODMacroCommand>(&model),
        std::make_unique<CODTextCommand>(&model, "x"),
    };
    std::vector<UINT> ids;
    for (const auto& command : commands) ids.push_back(command->GetTypeID());
    // The macro and the text command both report 0, so this number does not identify a class by
    // itself.
    EXPECT_EQ(ids, (std::vector<UINT>{2, 14, 15, 17, 18, 0, 0}));
    EXPECT_EQ(commands[1]->GetDescription(), "Insert");
    // None of the commands above is executed, so the rectangle never joins the model and has to be
    // freed here.
    delete rect;

    auto* insert = new CODInsertCommand(&model);
    insert->GetComponents().Add(new CODRectComponent(CRect(0, 0, 10, 10)));
    EXPECT_EQ(model.GetNextRedoCommand(), nullptr);
    ASSERT_TRUE(model.ExecuteCommand(insert));
    EXPECT_EQ(model.GetLastCommand(), insert);
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.GetLastCommand(), nullptr);
    // Undo moves the same command object from the one side of the history to the other, without
    // making a new one.
    EXPECT_EQ(model.GetNextRedoCommand(), insert);
}
