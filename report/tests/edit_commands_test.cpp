// The report's undoable commands on a page with a chain of detail zooms:
// each one made, undone and made again through the model's history gives
// the same page each time; what each tells of itself; frames keep their
// zooms and connectors through every change.
#include "waiting_records.h"
#include "chain_page.h"
#include "line_component.h"
#include "rep_util.h"
#include "report_controller.h"
#include "report_errors.h"
#include "report_fixture.h"
#include "report_frame_commands.h"
#include "report_image_prop_command.h"
#include "report_kit_commands.h"
#include "report_module.h"
#include "report_order_command.h"
#include "report_property_commands.h"
#include "report_property_ids.h"
#include "report_rotate_command.h"
#include "report_text_command.h"
#include "edited_document.h"
#include "report_shell.h"
#include "shell_command.h"
#include "served_document.h"

#include <hosa/records.h>
#include "text_component.h"

#include <functional>

#include <zylutil/profile.h>
#include <memory>
#include <sstream>

using namespace reptest;

namespace {

// Printed by describe for each component that has them. A missing property prints nothing while a
// value of 0 prints "=0", so an undo that leaves a property behind shows up as a difference.
constexpr DWORD kShownProperties[] = {REP_PROP_AUTO_TEXT_KIND, REP_PROP_AUTO_TEXT_MODE, REP_PROP_TEMPLATE_FIXED,
                                      REP_PROP_FIXED, REP_PROP_START_ARROW, REP_PROP_END_ARROW};

// Everything the commands may change, of the component and all below it.
void describe(std::ostringstream& out, const CODComponent* component, int depth) {
    const CRect r = component->GetBounds();
    out << std::string(size_t(depth) * 2, ' ') << component->GetType().GetString() << " '"
        << component->GetName().GetString() << "' " << r.left << "," << r.top << "," << r.right << "," << r.bottom
        << (component->IsVisible() ? "" : " hidden");
    // The cast away from const is there for the macro; the text is only read.
    if (const auto* text = DYNAMIC_DOWNCAST(CODTextComponent, const_cast<CODComponent*>(component)))
        out << " text '" << text->GetText().GetString() << "'";
    for (DWORD id : kShownProperties) {
        int value = 0;
        if (component->GetValue(id, value)) out << " " << std::hex << id << std::dec << "=" << value;
    }
    // Frames also show how many zooms hang on them and, when they have a picture, how far it is
    // panned.
    if (const auto* frame = dynamic_cast<const CZylReportImage*>(component)) {
        out << " zooms " << frame->GetDetailZoomCount();
        if (frame->GetPicture()) out << " pan " << frame->GetPicture()->GetPanX() << "," << frame->GetPicture()->GetPanY();
    }
    out << "\n";
    // Children follow in their own order, each level indented by two more spaces, so regrouping
    // changes the text as well.
    for (int i = 0; i < component->GetChildCount(); ++i) describe(out, component->GetChild(i), depth + 1);
}

// Lists the components in model order, which makes a change of order visible. Rotation,
// magnification and scale-bar kind are not in the text; the tests that need them ask the frame.
std::string pageOf(const CODModel& model) {
    std::ostringstream out;
    for (int i = 0; i < model.GetComponentCount(); ++i) describe(out, model.GetComponent(i), 0);
    return out.str();
}

// Adds to the chain of zooms one component for each kind of command: a plain text, an automatic
// text, a line, a box and a group of two boxes. The pointers give the tests direct access to them.
struct CommandPage : ChainPage {
    CZylReportTextComponent* text = nullptr;
    CZylReportTextComponent* autoText = nullptr;
    CZylReportLineComponent* line = nullptr;
    CODRectComponent* box = nullptr;
    CODComponent* group = nullptr;

    CommandPage() {
        text = addText("text", "Before", CRect(100, 1000, 600, 1100));
        autoText = addText("auto", "Page 1", CRect(100, 1200, 600, 1300));
        // Only this text gets the automatic settings. The other stays without them, so that a text
        // command can be tried on both kinds.
        autoText->SetValue(REP_PROP_AUTO_TEXT_KIND, 0);
        autoText->SetValue(REP_PROP_AUTO_TEXT_MODE, 1);
        line = named(new CZylReportLineComponent, "line");
        line->Create({CPoint(100, 1500), CPoint(800, 1500)});
        insert(line);
        box = named(new CODRectComponent(CRect(900, 1500, 1000, 1600)), "box");
        insert(box);
        auto* left = named(new CODRectComponent(CRect(100, 1700, 200, 1800)), "left");
        auto* right = named(new CODRectComponent(CRect(300, 1700, 400, 1800)), "right");
        insert(left);
        insert(right);
        CODComponentSet pair;
        pair.Add(left);
        pair.Add(right);
        // The qualified call goes straight to the base class's grouping, whatever a derived model
        // does in its own. The page is only being prepared here, and no command is executed for
        // it.
        group = model.CODModel::GroupComponents(pair);
        group->SetName("pair");
    }
    CZylReportTextComponent* addText(const char* name, const char* shown, const CRect& rect) {
        auto* component = named(new CZylReportTextComponent, name);
        component->SetRect(rect);
        component->SetText(shown);
        insert(component);
        return component;
    }
};

using Maker = std::function<CODCommand*(CommandPage&)>;

// Fills the command's component set and hands back the same pointer in its own type, so setters of
// the concrete command can still be called on the result.
template <class Command>
Command* with(Command* command, std::initializer_list<CODComponent*> components) {
    for (CODComponent* c : components) command->GetComponents().Add(c);
    return command;
}

// One row of the table: the type number and description the command must report, and a maker that
// builds it for a given page. The maker may also prepare that page.
struct CommandCase {
    const char* name;
    UINT typeId;
    const char* description;
    Maker make;
};

// Each row needs a page of its own, since makers add frames, group components or move outlines
// before the command exists.
const CommandCase kCases[] = {
    {"text", 1025, "Text",
     [](CommandPage& p) { return with(new CZylReportTextCommand(&p.model, "After", 3, 2), {p.text}); }},
    {"auto text", 1025, "Text",
     [](CommandPage& p) { return with(new CZylReportTextCommand(&p.model, "12:00", 3, 2), {p.autoText}); }},
    {"fixed and static", 1027, "CZylReportStatFixPropCommand: 2 components",
     [](CommandPage& p) {
         auto* command = with(new CZylReportStatFixPropCommand(&p.model), {p.box, p.line});
         command->SetState(1, 0);
         return command;
     }},
    {"image settings", 1026, "ImageProp Command: 1 components",
     [](CommandPage& p) {
         // The last two arguments are the fixed magnification and the scale-bar kind, here 2.5 and
         // 3.
         auto* command = with(new CZylReportImagePropCommand(&p.model), {p.source});
         command->SetValues(0, 1, 0, 1, 0, 1, 0, 1, 1, 2.5, 3);
         return command;
     }},
    {"fit frame", 1028, "CZylReportFitFrameCommand: 1 components",
     [](CommandPage& p) {
         // The outline drawn wider than the parts need.
         CZylReportImage::SetPartBounds(p.source->GetFrameRect(), CRect(50, 50, 750, 600));
         // The outline was set to 700 by 550 just before, which leaves the command something to
         // fit; on a frame that already fits, the page might not change.
         return with(new CZylReportFitFrameCommand(&p.model), {p.source});
     }},
    {"line arrows", 1030, "LineArrow Command: 2 components",
     [](CommandPage& p) {
         // The box has no arrows to change, yet it counts in the description, which says 2
         // components.
         auto* command = with(new CZylReportLineArrowCommand(&p.model), {p.line, p.box});
         command->m_startArrow = 2;
         command->m_endArrow = 5;
         return command;
     }},
    {"rotate a frame and a box", 2, "Rotate",
     [](CommandPage& p) {
         // The plain frame is added while the command is made, so it already belongs to the page
         // that undo must give back.
         return with(new CZylReportRotateCommand(&p.model, 900, 1400.f, 250.f), {p.addPlainFrame(), p.box});
     }},
    {"insert", 14, "Insert",
     [](CommandPage& p) {
         // The box is not on the page yet; executing the command puts it there and undo takes it
         // off.
         return with(new CZylReportKitCommand14(&p.model), {new CODRectComponent(CRect(5, 5, 50, 50))});
     }},
    {"delete a chain", 15, "Delete",
     [](CommandPage& p) {
         CODComponentSet chain = p.setOfNames({"S"});
         // The set starts with the frame S alone and is expanded before the command gets it, so
         // the delete covers what the expansion adds.
         CRepUtil::ExpandImageFrames(chain);
         auto* command = new CZylReportKitCommand15(&p.model);
         command->GetComponents() = chain;
         return command;
     }},
    {"ungroup", 17, "Ungroup", [](CommandPage& p) { return with(new CZylReportUngroupCommand(&p.model), {p.group}); }},
    {"ungroup a chain", 17, "Ungroup",
     [](CommandPage& p) {
         CODComponentSet chain = p.setOfNames({"S"});
         CRepUtil::ExpandImageFrames(chain);
         CODComponent* grouped = p.model.CODModel::GroupComponents(chain);
         // Two groups in one command: the chain grouped a moment ago and the pair of boxes. Undo
         // has to bring back both.
         return with(new CZylReportUngroupCommand(&p.model), {grouped, p.group});
     }},
    {"frame to the front", 18, "Order",
     [](CommandPage& p) { return with(new CZylReportKitCommand18(&p.model, CODOrderCommand::ToFront), {p.source}); }},
    {"frame to the back", 18, "Order",
     [](CommandPage& p) { return with(new CZylReportKitCommand18(&p.model, CODOrderCommand::ToBack), {p.target}); }},
};

}  // namespace

// Runs each command through make, undo, redo and undo. The second undo shows that a command made
// again still holds what it needs to be taken back.
TEST(EditCommands, MadeUndoneAndMadeAgainGiveTheSamePages) {
    for (const CommandCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CommandPage page;
        CODCommand* command = c.make(page);
        // Taken after the maker has run, because its preparations are not part of what the command
        // undoes.
        const std::string before = pageOf(page.model);
        EXPECT_EQ(command->GetTypeID(), c.typeId);
        EXPECT_EQ(command->GetDescription(), c.description);
        ASSERT_TRUE(page.model.ExecuteCommand(command));
        const std::string after = pageOf(page.model);
        // Without this a command that did nothing would pass all the comparisons below.
        EXPECT_NE(after, before);
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(pageOf(page.model), before);
        ASSERT_TRUE(page.model.Redo());
        EXPECT_EQ(pageOf(page.model), after);
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(pageOf(page.model), before);
    }
}

// A zoom's connectors and target stay joined with their frames through
// the commands that move them on the page.
TEST(EditCommands, FramesKeepTheirZoomsThroughEveryChange) {
    for (const CommandCase& c : kCases) {
        // Keeps the delete, ungroup and order rows, the ones that take components out of their
        // place on the page or change their order.
        if (c.typeId != 15 && c.typeId != 17 && c.typeId != 18) continue;
        SCOPED_TRACE(c.name);
        CommandPage page;
        ASSERT_TRUE(page.model.ExecuteCommand(c.make(page)));
        ASSERT_TRUE(page.model.Undo());
        // The chain runs from source over the zoom first to target, and from target over the zoom
        // second to the last frame. So each of the two frames has one zoom, and the links must
        // hold in both directions.
        EXPECT_EQ(page.source->GetDetailZoomCount(), 1);
        EXPECT_EQ(page.target->GetDetailZoomCount(), 1);
        EXPECT_EQ(page.first->GetSource(), page.source);
        EXPECT_EQ(page.first->GetTarget(), page.target);
        EXPECT_EQ(page.second->GetSource(), page.target);
        EXPECT_EQ(page.target->GetZoomLink(), page.first);
        // Frames grouped for the command's work must not stay registered after the undo.
        EXPECT_TRUE(page.model.GetFrameGroups().empty());
    }
}

TEST(EditCommands, RotatingAZoomAloneLeavesIt) {
    CommandPage page;
    const std::string before = pageOf(page.model);
    // The set holds only a zoom that belongs to a frame. The command leaves such a zoom out, so
    // there is nothing to do and it must refuse.
    auto* alone = with(new CZylReportRotateCommand(&page.model, 900, 0.f, 0.f), {page.first});
    EXPECT_FALSE(page.model.ExecuteCommand(alone)) << "nothing left to turn";
    // A command that was refused still belongs to the caller. One that was executed is left to the
    // model's history and is not deleted by the tests.
    delete alone;
    EXPECT_EQ(pageOf(page.model), before);
}

// A wide frame turns with its zooms: its picture is laid out taller than
// wide, the zoom's area stays on it, and one undo gives both back.
TEST(EditCommands, AFrameTurnsWithItsZoomsOnItsPicture) {
    CommandPage page;
    const CRect frame = page.source->GetBounds(), zoom = page.first->GetBounds();
    ASSERT_TRUE(page.model.ExecuteCommand(with(new CZylReportRotateCommand(&page.model, 900, 400.f, 300.f), {page.source})));
    const CRect picture = page.source->GetPicture()->GetBounds(), turnedZoom = page.first->GetBounds();
    // Only a quarter turn of a wide picture gives this; a picture merely moved would stay wide.
    EXPECT_GT(picture.Height(), picture.Width());
    // The temporary takes the common area, and the call returns false when there is none. This
    // asks for an overlap, not that the zoom lies wholly inside.
    EXPECT_TRUE(CRect().IntersectRect(picture, turnedZoom)) << "the zoom's area left the picture";
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.source->GetBounds(), frame);
    EXPECT_EQ(page.first->GetBounds(), zoom);
    EXPECT_EQ(page.source->GetRotation(), 0);
}

// Every turned frame takes its turn at once, not the first alone.
TEST(EditCommands, EveryRotatedFrameFollowsTheTurn) {
    CommandPage page;
    CZylReportImage* plain = page.addPlainFrame();
    auto* second = CommandPage::named(new CZylReportImage, "second");
    second->CreateParts(1200, 600, 1600, 900);
    page.insert(second);
    ASSERT_TRUE(page.model.ExecuteCommand(
        with(new CZylReportRotateCommand(&page.model, 900, 1400.f, 750.f), {plain, second})));
    // The value is taken from the first frame and compared with the second. The check against 0
    // keeps two unturned frames from passing as equal.
    const int turned = plain->GetRotation();
    EXPECT_NE(turned, 0);
    EXPECT_EQ(second->GetRotation(), turned);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(plain->GetRotation(), 0);
    EXPECT_EQ(second->GetRotation(), 0);
    // A frame inside a turned group turns at once as well.
    CODComponentSet members;
    // The undo has put the second frame back to 0, so the same turn inside a group must end at the
    // same value as before.
    members.Add(second);
    members.Add(page.box);
    CODComponent* group = page.model.CODModel::GroupComponents(members);
    // The command knows only the group; the frame has to be found among its children.
    ASSERT_TRUE(page.model.ExecuteCommand(with(new CZylReportRotateCommand(&page.model, 900, 1400.f, 750.f), {group})));
    EXPECT_EQ(second->GetRotation(), turned);
}

TEST(EditCommands, TextCommandsKeepAutoTextSettingsPerCommand) {
    CommandPage page;
    // Two changes of the automatic text: each undo gives back what was
    // there before that change.
    ASSERT_TRUE(page.model.ExecuteCommand(with(new CZylReportTextCommand(&page.model, "A", 3, 2), {page.autoText})));
    // The settings go from 0 and 1 to 3 and 2, then to 5 and 4.
    ASSERT_TRUE(page.model.ExecuteCommand(with(new CZylReportTextCommand(&page.model, "B", 5, 4), {page.autoText})));
    const auto valueOf = [&](DWORD id) {
        // Stays at -1 when the property is missing, which none of the expected values is.
        int value = -1;
        page.autoText->GetValue(id, value);
        return value;
    };
    // The marks on the component hold what preceded the latest change, here the 3 and 2 of the
    // first command. The 0 and 1 expected after both undos are older than that, so the first
    // command has to give them back.
    EXPECT_EQ(valueOf(REP_PROP_AUTO_TEXT_KIND_BEFORE), 3);
    EXPECT_EQ(valueOf(REP_PROP_AUTO_TEXT_MODE_BEFORE), 2);
    ASSERT_TRUE(page.model.Undo());
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(valueOf(REP_PROP_AUTO_TEXT_KIND), 0);
    EXPECT_EQ(valueOf(REP_PROP_AUTO_TEXT_MODE), 1);
    EXPECT_EQ(page.autoText->GetText(), "Page 1");
    // A plain text gets no automatic settings.
    ASSERT_TRUE(page.model.ExecuteCommand(with(new CZylReportTextCommand(&page.model, "x", 3, 2), {page.text})));
    // Asks for the property itself and not its value, since a setting created with 0 would be a
    // change too.
    EXPECT_FALSE(page.text->GetProperty(REP_PROP_AUTO_TEXT_KIND));
    EXPECT_FALSE(page.text->GetProperty(REP_PROP_AUTO_TEXT_KIND_BEFORE));
}

TEST(EditCommands, GuardsRefuseBeforeAnyChange) {
    CommandPage page;
    const std::string before = pageOf(page.model);
    // The reasons to refuse, in order: no state given, no values given, a box among the frames,
    // two frames where one is allowed, no frame at all, the same two for the pan, a box among the
    // texts, and a component that is no group.
    const std::function<CODCommand*()> refused[] = {
        [&] { return with(new CZylReportStatFixPropCommand(&page.model), {page.box}); },
        [&] { return with(new CZylReportImagePropCommand(&page.model), {page.source}); },
        [&] {
            auto* command = with(new CZylReportImagePropCommand(&page.model), {page.box, page.source});
            // The values are given here, unlike in the row before, which leaves the box as the
            // reason to refuse.
            command->SetValues(1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1);
            return command;
        },
        [&] { return with(new CZylReportFitFrameCommand(&page.model), {page.source, page.target}); },
        [&] { return with(new CZylReportFitFrameCommand(&page.model), {page.box}); },
        [&] { return with(new CZylReportPanCommand(&page.model), {page.source, page.target}); },
        [&] { return with(new CZylReportPanCommand(&page.model), {page.box}); },
        [&] { return with(new CZylReportTextCommand(&page.model, "x", 0, 0), {page.text, page.box}); },
        [&] { return with(new CZylReportUngroupCommand(&page.model), {page.box}); },
    };
    for (const auto& make : refused) {
        // The model does not keep a refused command, so the pointer here frees it. Were one
        // accepted, both would hold it.
        std::unique_ptr<CODCommand> command(make());
        EXPECT_FALSE(page.model.ExecuteCommand(command.get())) << command->GetDescription().GetString();
        EXPECT_EQ(pageOf(page.model), before) << command->GetDescription().GetString();
    }
}

TEST(EditCommands, AFixedStateCommandWhoseSetChangedRefusesToUndo) {
    CommandPage page;
    auto* command = with(new CZylReportStatFixPropCommand(&page.model), {page.box, page.line});
    command->SetState(1, 1);
    ASSERT_TRUE(page.model.ExecuteCommand(command));
    // The command was carried out for two components and now has three. Undo must fail without
    // dropping the command from the history, because the next undo, with the set put right, has to
    // succeed.
    command->GetComponents().Add(page.text);
    EXPECT_FALSE(page.model.Undo());
    command->GetComponents().Remove(page.text);
    EXPECT_TRUE(page.model.Undo());
    // Marks the components lacked are gone again: an absent static mark
    // counts as set.
    EXPECT_FALSE(page.box->GetProperty(REP_PROP_TEMPLATE_FIXED));
    EXPECT_FALSE(page.box->GetProperty(REP_PROP_FIXED));
}

TEST(EditCommands, ARecordedPanMovesNothingUndoAndRedoSwitchOffsets) {
    CommandPage page;
    CZylReportImageComponent* picture = page.source->GetPicture();
    // A picture twice as wide and high as before has room to be moved within its frame.
    picture->SetPictureSize(picture->GetBounds().Width() * 2, picture->GetBounds().Height() * 2, FALSE);
    picture->SetPanOffset(0, 0);
    // The offsets are read back after each setting, so the test compares what the picture really
    // took and not what was asked for.
    const CPoint old(picture->GetPanX(), picture->GetPanY());
    picture->SetPanOffset(40, -30);  // the pan tool moved the image
    const CPoint panned(picture->GetPanX(), picture->GetPanY());
    // If the pan had no effect, the checks below would hold without any undo at all.
    ASSERT_NE(panned, old);
    auto* pan = with(new CZylReportPanCommand(&page.model), {page.source});
    // The command is told only the old position. The new one is already on the picture, which is
    // why executing it must leave the offsets as they are.
    pan->SetOldPosition(old.x, old.y);
    EXPECT_EQ(pan->GetTypeID(), 1029u);
    EXPECT_EQ(pan->GetDescription(), "CZylReportPanCommand: 1 components");
    ASSERT_TRUE(page.model.ExecuteCommand(pan));
    EXPECT_EQ(CPoint(picture->GetPanX(), picture->GetPanY()), panned);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(CPoint(picture->GetPanX(), picture->GetPanY()), old);
    ASSERT_TRUE(page.model.Redo());
    EXPECT_EQ(CPoint(picture->GetPanX(), picture->GetPanY()), panned);
}

TEST(EditCommands, LineArrowsChangeOnlyLines) {
    CommandPage page;
    // The box comes first in the set, so it must be passed over without stopping the command
    // before the line.
    auto* command = with(new CZylReportLineArrowCommand(&page.model), {page.box, page.line});
    command->m_startArrow = 3;
    command->m_endArrow = 1;
    ASSERT_TRUE(page.model.ExecuteCommand(command));
    EXPECT_EQ(page.line->GetStartArrow(), 3);
    EXPECT_EQ(page.line->GetEndArrow(), 1);
    EXPECT_FALSE(page.box->GetProperty(REP_PROP_START_ARROW));
}

// While a record group waits, what goes to the back stays in front of the
// grey cover and the locked components, which keep the first places.
TEST(EditCommands, WhileRecordsWaitTheBackIsBehindTheCoverNoMore) {
    // Declared before the page, so the records wait from before the page is built until after it
    // is gone.
    WaitingRecords queued;
    CommandPage page;
    auto* cover = page.byName("under");
    // The mark alone makes an ordinary component of the chain page the cover; the next one makes
    // the box a locked component.
    cover->SetValue(REP_PROP_QUEUE_COVER, 1);
    page.box->SetValue(REP_PROP_NO_ZOOM_GROUP, 1);
    page.model.MoveComponentTo(page.box, 0);
    // The cover is moved last and pushes the box from place 0 to 1. The text sent to the back may
    // then get no lower than place 2.
    page.model.MoveComponentTo(cover, 0);
    ASSERT_TRUE(page.model.ExecuteCommand(
        with(new CZylReportKitCommand18(&page.model, CODOrderCommand::ToBack), {page.text})));
    EXPECT_EQ(page.model.GetComponent(0), cover);
    EXPECT_EQ(page.model.GetComponent(1), page.box);
    EXPECT_EQ(page.model.GetComponent(2), page.text);
}

// The collapsed component's command is taken back through the history:
// asked twice, the controller undoes it once and it can be made again.
TEST(EditCommands, TheControllerUndoesACommandOnceThroughTheHistory) {
    CommandPage page;
    CZylReportController controller(&page.model);
    // The rectangle has no width and no height, like a component drawn with a click and no drag.
    auto* collapsed = new CODRectComponent(CRect(50, 50, 50, 50));
    ASSERT_TRUE(page.model.ExecuteCommand(with(new CZylReportKitCommand14(&page.model), {collapsed})));
    const int count = page.model.GetComponentCount();
    CODCommand* last = page.model.GetLastCommand();
    // The controller undoes the command it is given only while it is the last one in the history.
    // The pointer is used again below to ask a second time, when that no longer holds.
    EXPECT_TRUE(controller.Undo(last));
    EXPECT_EQ(page.model.GetComponentCount(), count - 1);
    EXPECT_FALSE(controller.Undo(last)) << "taken back already";
    EXPECT_EQ(page.model.GetComponentCount(), count - 1);
    // With no command given there is nothing to make again, though the history does have one
    // waiting.
    EXPECT_FALSE(controller.Redo(nullptr));
    EXPECT_TRUE(controller.Redo(page.model.GetNextRedoCommand()));
    EXPECT_EQ(page.model.GetComponentCount(), count);
}

TEST(EditCommands, ANewPageForgetsTheCommandsOfTheOldOne) {
    CommandPage page;
    ASSERT_TRUE(page.model.ExecuteCommand(with(new CZylReportTextCommand(&page.model, "A", 0, 0), {page.text})));
    // The commands refer to components of the page that is cleared here, so they must leave the
    // history along with it.
    page.model.ResetPage(TRUE);
    EXPECT_FALSE(page.model.CanUndo());
}

// A variable's stored text and its other texts change inside the text
// command: undo gives all of them back, redo sets them again.
TEST(EditCommands, UndoOfAnEditedVariableTakesTheStoreAndItsNamesakesAlong) {
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    const std::string path = openNewDocument(model, "edit_commands_variables");
    const auto addText = [&](const char* name) {
        auto* text = new CZylReportTextComponent;
        text->SetRect(CRect(100, 100, 600, 200));
        text->SetText("Stained 24 h");
        text->SetName(name);
        model.InsertComponent(text);
        return text;
    };
    // The two names differ only in case and stand for the same variable, which the database keeps
    // without the @ sign.
    CZylReportTextComponent* edited = addText("@Stain");
    CZylReportTextComponent* namesake = addText("@STAIN");
    // The stored text matches both components before the edit, so undo has one common state to
    // return to.
    model.GetDatabase().WriteVariable("Stain", "Stained 24 h");
    CZylReportController controller(&model);
    // A plain window plays the edit field: the controller takes the new text from its window text
    // when the editing ends.
    const HWND window = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, nullptr, nullptr);
    controller.BeginTextEdit(edited, window);
    SetWindowText(window, "Stained 48 h");
    ASSERT_TRUE(controller.EndTextEdit(0, 0, 0));
    DestroyWindow(window);
    const auto stored = [&] { return std::string(model.GetDatabase().ReadVariable("Stain")); };
    EXPECT_EQ(stored(), "Stained 48 h");
    // Only the other text was edited, so this one changed through the shared variable.
    EXPECT_EQ(namesake->GetText(), "Stained 48 h");
    EXPECT_EQ(model.GetLastCommand()->GetTypeID(), 1025u);
    ASSERT_TRUE(controller.Undo(model.GetLastCommand()));
    // All three places are checked after the undo, as the store, the edited text and its namesake
    // could each be left behind.
    EXPECT_EQ(stored(), "Stained 24 h");
    EXPECT_EQ(edited->GetText(), "Stained 24 h");
    EXPECT_EQ(namesake->GetText(), "Stained 24 h");
    ASSERT_TRUE(controller.Redo(model.GetNextRedoCommand()));
    EXPECT_EQ(stored(), "Stained 48 h");
    EXPECT_EQ(namesake->GetText(), "Stained 48 h");
    // Closed first, so that the query below reads the file as it was left. One row is expected:
    // the name in capitals must not have made a second variable.
    model.CloseDatabase();
    EXPECT_EQ(sqlite(path, "select VariableName, VariableText from Variables"), "Stain|Stained 48 h\n");
}

namespace {

// With askState the result is the state of the command, 1 for enabled and 2 for off in the checks
// below. Without it the handler runs and gives 1 when it did its work and 0 when it could not.
LRESULT runHandler(UINT id, bool askState) { return runShellCommand(&repCmdUndoRedo, id, askState); }

}  // namespace

// Undo (1572) and redo (1573) are enabled while the history offers a
// command, and take it back or make it again through the controller.
TEST(EditCommands, UndoAndRedoHandlersFollowTheHistory) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    auto* text = new CZylReportTextComponent;
    text->SetRect(CRect(0, 0, 500, 100));
    text->SetText("Before");
    // Inserted directly and not through a command, so the history is still empty and both handlers
    // start out off.
    model.InsertComponent(text);
    const auto states = [] { return std::pair(runHandler(1572, true), runHandler(1573, true)); };
    EXPECT_EQ(states(), std::pair(LRESULT(2), LRESULT(2)));
    // The release passes the command on to the model, which keeps it in its history from here.
    ASSERT_TRUE(model.ExecuteCommand(CZylReportTextCommand::ForText(&model, text, "After").release()));
    EXPECT_EQ(states(), std::pair(LRESULT(1), LRESULT(2)));
    EXPECT_EQ(runHandler(1572, false), 1);
    EXPECT_EQ(text->GetText(), "Before");
    EXPECT_EQ(states(), std::pair(LRESULT(2), LRESULT(1)));
    EXPECT_EQ(runHandler(1573, false), 1);
    EXPECT_EQ(text->GetText(), "After");
    EXPECT_EQ(states(), std::pair(LRESULT(1), LRESULT(2)));
    // While a print command runs, and without a controller, both are off.
    repGetModule().m_printCommandRunning = TRUE;
    // The history still offers an undo, as the check before shows, so the running print command
    // alone turns it off.
    EXPECT_EQ(states(), std::pair(LRESULT(2), LRESULT(2)));
    // Put back before the controller is taken away, so that each cause is tested by itself.
    repGetModule().m_printCommandRunning = FALSE;
    edited.view.GetViewport().SetController(nullptr);
    EXPECT_EQ(states(), std::pair(LRESULT(2), LRESULT(2)));
    EXPECT_EQ(runHandler(1572, false), 0) << "nothing to undo with";
    EXPECT_EQ(text->GetText(), "After");
}

// A new scale-bar kind becomes the one new frames get, in the profile
// too; undoing gives back the old kind. The Z scale switch is made where
// missing and taken away again.
TEST(EditCommands, ImageSettingsKeepTheDefaultScaleBarInStep) {
    CommandPage page;
    CZylReportImage* plain = page.addPlainFrame();
    // The frame starts with kind 1 and without the Z scale switch, so the undo has a known old
    // kind to give back and a missing property to restore.
    plain->SetValue(REP_PROP_SCALE_BAR_STYLE, 1);
    plain->GetProperties().RemoveProperty(REP_PROP_SHOW_Z_SCALE);
    const auto profile = [] { return appGetProfileInt("Report", "DefaultScalebar", -1, 0); };
    // The default kind is not part of the page and would last beyond this test, so it is kept here
    // and set again at the end.
    const int kept = repGetDefaultScaleBarStyle();
    auto* command = with(new CZylReportImagePropCommand(&page.model), {plain});
    command->SetValues(1, 0, 1, 0, 1, 0, 1, 0, 1, 0.75, 4);
    ASSERT_TRUE(page.model.ExecuteCommand(command));
    EXPECT_EQ(profile(), 4);
    EXPECT_EQ(repGetDefaultScaleBarStyle(), 4);
    int z = -1;
    EXPECT_TRUE(plain->GetValue(REP_PROP_SHOW_Z_SCALE, z));
    EXPECT_EQ(z, 1);
    EXPECT_EQ(plain->GetFixedMagnification(), 0.75);
    ASSERT_TRUE(page.model.Undo());
    // Undo goes back to the old kind of the frame, which is 1, whatever the default was before the
    // test.
    EXPECT_EQ(profile(), 1);
    EXPECT_EQ(repGetDefaultScaleBarStyle(), 1);
    // The switch must be gone and not just set to 0, because the frame had none.
    EXPECT_FALSE(plain->GetProperty(REP_PROP_SHOW_Z_SCALE));
    EXPECT_EQ(plain->GetFixedMagnification(), 0);
    repSetDefaultScaleBarStyle(kept);
}

// A zoom inserted with its target and connectors is taken out with them
// and comes back joined to its source.
TEST(EditCommands, AnInsertedZoomLeavesAndReturnsWithItsChain) {
    CommandPage page;
    CODComponentSet chain;
    page.second->CollectZoomLinks(chain);  // T2 and the connectors A2a, A2b
    // Added last on purpose: the loop below stops one short of the end, because the zoom has
    // already gone into the command by then.
    chain.Add(page.second);
    // Taken off with the base class's call, so the removal is not in the history and the insert is
    // the only command to undo.
    for (int i = 0; i < chain.GetSize(); ++i) page.model.CODModel::RemoveComponent(chain.GetAt(i));
    auto* insert = new CZylReportKitCommand14(&page.model);
    insert->GetComponents().Add(page.second);  // the zoom first, as the zoom tool inserts it
    for (int i = 0; i < chain.GetSize() - 1; ++i) insert->GetComponents().Add(chain.GetAt(i));
    ASSERT_TRUE(page.model.ExecuteCommand(insert));
    // The components went in one by one, the zoom ahead of its target and connectors, and the
    // frame must count it again.
    EXPECT_EQ(page.target->GetDetailZoomCount(), 1);
    const std::string inserted = pageOf(page.model);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.target->GetDetailZoomCount(), 0);
    // The zoom, its target and a connector are looked up by name, to show that nothing of the
    // chain stays behind on the page.
    EXPECT_EQ(page.byName("Z2"), nullptr);
    EXPECT_EQ(page.byName("T2"), nullptr);
    EXPECT_EQ(page.byName("A2a"), nullptr);
    ASSERT_TRUE(page.model.Redo());
    EXPECT_EQ(pageOf(page.model), inserted);
    EXPECT_EQ(page.target->GetDetailZoomCount(), 1);
    // The page text shows only the number of zooms, so the links at both ends are checked here as
    // well.
    EXPECT_EQ(page.second->GetSource(), page.target);
    EXPECT_EQ(page.second->GetTarget(), page.secondTarget);
}
