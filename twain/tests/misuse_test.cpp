// The protocol layer misused: every refusal reports its message once and
// changes no state.
#include "twain_fixture.h"

#include <cstring>

namespace twaintest {
namespace {

using Misuse = Twain;

struct MisuseCase {
    const char* what;
    UINT message;
    // Returns true when the preparation worked and the misuse was refused. Being a plain function
    // pointer, it accepts only lambdas without captures.
    bool (*act)(AppTwain&);
};

// Each chain stops at the first call that goes wrong, so a failed preparation also gives false and
// cannot pass for a refusal.
const MisuseCase kMisuses[] = {
    {"select while a source is open", 704,
     [](AppTwain& t) { return t.TWOpenDSM() && t.TWOpenDS() && t.TWSelectDS() == TWRC_FAILURE; }},
    {"enable before opening", 708, [](AppTwain& t) { return t.TWOpenDSM() && !t.TWEnableDS(0); }},
    {"enable twice", 709,
     [](AppTwain& t) { return t.TWOpenDSM() && t.TWOpenDS() && t.TWEnableDS(0) && !t.TWEnableDS(0); }},
    {"open a source without the manager", 711, [](AppTwain& t) { return !t.TWOpenDS(); }},
    {"select a source that is not installed", 705,
     [](AppTwain& t) {
         // Zeroed except for the name, which matches no installed source.
         TW_IDENTITY unknown{};
         std::strcpy(unknown.ProductName, "No such scanner");
         return t.TWOpenDSM() && t.TWSelectDSbyIdentity(&unknown) == TWRC_FAILURE;
     }},
    {"close an enabled source", 714,
     [](AppTwain& t) { return t.TWOpenDSM() && t.TWOpenDS() && t.TWEnableDS(0) && !t.TWCloseDS() && t.TWIsDSOpen(); }},
};

TEST_F(Misuse, EachRefusalReportsItsMessage)
{
    for (const MisuseCase& c : kMisuses) {
        // A new connection for each case, so its warnings hold that case's messages alone.
        // Comparing the whole list also catches a message reported twice.
        AppTwain twain;
        activate(twain);
        EXPECT_TRUE(c.act(twain)) << c.what;
        EXPECT_EQ(twain.warnings, std::vector<UINT>{c.message}) << c.what;
        // A refusal must leave the connection in a state that can still be closed completely.
        twain.TWCloseAll();
        EXPECT_FALSE(twain.TWIsDSMOpen()) << c.what;
    }
}

TEST_F(Misuse, ManagerTellsSequenceErrors)
{
    AppTwain twain;
    activate(twain);
    ASSERT_TRUE(twain.TWOpenDSM());
    ASSERT_TRUE(twain.TWOpenDS());
    // The protocol layer does not close the manager under an open source...
    EXPECT_FALSE(twain.TWCloseDSM());
    EXPECT_TRUE(twain.warnings.empty());
    // ... and the manager refuses when asked directly.
    HWND parent = window_;
    // The first argument chooses the addressee: false speaks to the manager, true to the open
    // source. The status queries below follow the same choice, so each failure is explained by the
    // side that refused.
    EXPECT_EQ(twain.CallDSM(false, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent), TWRC_FAILURE);
    TW_STATUS status{};
    ASSERT_EQ(twain.CallDSM(false, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
    EXPECT_EQ(status.ConditionCode, TWCC_SEQERROR);
    // A transfer before the source announced one: the source's own status.
    TW_HANDLE dib = nullptr;
    EXPECT_EQ(twain.CallDSM(true, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &dib), TWRC_FAILURE);
    ASSERT_EQ(twain.CallDSM(true, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
    EXPECT_EQ(status.ConditionCode, TWCC_SEQERROR);
    // The same entry reached through the library's export.
    EXPECT_EQ(stwDSMEntry(&twain.m_appId, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent), TWRC_FAILURE);
}

TEST_F(Misuse, SecondFrontEndFindsTheDeviceInUse)
{
    AppTwain first, second;
    activate(first);
    activate(second);
    // The open manager alone makes the first connection count as using the device; its source need
    // not be enabled.
    ASSERT_TRUE(first.TWOpenDSM());
    ASSERT_TRUE(first.TWOpenDS());
    EXPECT_FALSE(second.Acquire(window_, FALSE, TWAIN_MODE_CLOSE_ALL, FALSE));
    EXPECT_EQ(second.warnings, std::vector<UINT>{728});
    // The refusal comes before the second connection opens a manager of its own.
    EXPECT_FALSE(second.TWIsDSMOpen());
}

TEST_F(Misuse, RefusingFeederMakesAutofeedFail)
{
    sourceSettings("RefuseFeeder=1\n");
    AppTwain twain;
    activate(twain);
    // Feeding has to be wanted, otherwise TWAutofeed would return 0 without asking the source.
    twain.m_bAutofeedWanted = TRUE;
    ASSERT_TRUE(twain.TWOpenDSM());
    ASSERT_TRUE(twain.TWOpenDS());
    // 1 stands for failure here and 0 for success, the value Acquire needs to go on.
    EXPECT_EQ(twain.TWAutofeed(window_), 1);
    EXPECT_FALSE(twain.m_bAutofeedActive);
    // Without the refusal the feeder and automatic feeding go on.
    twain.TWCloseAll();
    sourceSettings("");
    ASSERT_TRUE(twain.TWOpenDSM());
    ASSERT_TRUE(twain.TWOpenDS());
    EXPECT_EQ(twain.TWAutofeed(window_), 0);
    EXPECT_TRUE(twain.m_bAutofeedActive);
    // Not wanted: nothing is asked and nothing fails.
    twain.m_bAutofeedWanted = FALSE;
    EXPECT_EQ(twain.TWAutofeed(window_), 0);
    EXPECT_FALSE(twain.m_bAutofeedActive);
}

// Stands in for the user at modal dialogs. It reads the answer through the pointer at each call,
// so a test can change its variable without installing the handler again.
int answerWith(HWND, void* context)
{
    return *static_cast<int*>(context);
}

TEST_F(Misuse, CancelledSelectionKeepsTheSource)
{
    AppTwain twain;
    activate(twain);
    // Recognisable values set beforehand show that cancelling changes neither the name nor the id.
    std::strcpy(twain.m_sourceId.ProductName, "Earlier choice");
    twain.m_sourceId.Id = 42;
    int answer = IDCANCEL;
    winSetModalDialogHandler(&answerWith, &answer);
    ASSERT_TRUE(twain.TWOpenDSM());
    EXPECT_EQ(twain.TWSelectDS(), TWRC_CANCEL);
    EXPECT_STREQ(twain.m_sourceId.ProductName, "Earlier choice");
    EXPECT_EQ(twain.m_sourceId.Id, 42u);
    EXPECT_TRUE(twain.warnings.empty());
    // The handler still points at this variable, so the next dialog is confirmed.
    answer = IDOK;
    EXPECT_EQ(twain.TWSelectDS(), TWRC_SUCCESS);
    EXPECT_STREQ(twain.m_sourceId.ProductName, "Orvantix Test Source");
}

TEST_F(Misuse, TransferModesAndNames)
{
    AppTwain twain;
    activate(twain);
    // The setter returns the previous mode, so each call also checks what the one before stored.
    EXPECT_EQ(twain.TWSetTransferMode(TWSX_MEMORY), TWSX_NATIVE);
    // Native transfer can be chosen again.
    EXPECT_EQ(twain.TWSetTransferMode(TWSX_NATIVE), TWSX_MEMORY);
    // 3 is not among the modes 0 to 2: the setter answers 0xFFFF and keeps the current one.
    EXPECT_EQ(twain.TWSetTransferMode(3), 0xFFFF);
    EXPECT_EQ(twain.TWGetTransferMode(), TWSX_NATIVE);
    TW_IDENTITY found{};
    EXPECT_TRUE(twain.TWGetSourceIdentity("Orvantix Test Source", &found));
    // Source names are compared with regard to case.
    EXPECT_FALSE(twain.TWGetSourceIdentity("ORVANTIX TEST SOURCE", &found));
    EXPECT_EQ(twain.TWGetItemCount(), 1);
    // Looking up and counting sources worked without an explicit TWOpenDSM and leaves no manager
    // open.
    EXPECT_FALSE(twain.TWIsDSMOpen());
}

// The functions tested are static and need neither a connection nor the test source, hence no
// fixture.
TEST(TwainValues, CapabilityTypesAndFixedPoint)
{
    // 99 is the answer for capabilities without a known type, here 0x1129 and 0x4000.
    const struct {
        TW_UINT16 capability, type;
    } types[] = {{CAP_XFERCOUNT, TWTY_INT16}, {ICAP_XFERMECH, TWTY_UINT16}, {0x1000, TWTY_STR128},
                 {0x1001, TWTY_STR255}, {CAP_FEEDERENABLED, TWTY_BOOL}, {0x1004, TWTY_STR32},
                 {ICAP_XRESOLUTION, TWTY_FIX32}, {0x1104, TWTY_UINT8}, {0x1114, TWTY_FRAME},
                 {ICAP_BITDEPTH, TWTY_UINT16}, {0x1129, 99}, {0x4000, 99}};
    for (const auto& t : types)
        EXPECT_EQ(CBaseTwain::TWGetCapabilityType(t.capability), t.type) << std::hex << t.capability;
    TW_FIX32 fix = CBaseTwain::TWFloatToFIX32(300.25f);
    EXPECT_EQ(fix.Whole, 300);
    // The fraction counts in 65536ths: 0.25 gives 16384, which is 0x4000. A binary float holds
    // 300.25 exactly, so the way back can be compared without tolerance.
    EXPECT_EQ(fix.Frac, 0x4000);
    EXPECT_DOUBLE_EQ(CBaseTwain::TWFIX32ToFloat(fix), 300.25);
}

}  // namespace
}  // namespace twaintest
