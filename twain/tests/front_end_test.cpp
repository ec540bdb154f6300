// The front ends: the application's option objects and API operations, and
// a camera channel that waits for its image while the messages go on.
#include "twain_fixture.h"

#include <hosa/hooks.h>
#include <kpx/buffers.h>
#include <zylbase/image_buffers.h>
#include <zylutil/macro_recording.h>
#include <zylutil/profile.h>

#include <cstring>

namespace twaintest {
namespace {

using FrontEnds = Twain;

TEST_F(FrontEnds, OptionObjectsStoreTheirSettings)
{
    AppTwain twain;
    activate(twain);
    WORD value = 5;
    // 5 lies above the highest transfer mode. The setter brings it down to 2, TWSX_MEMORY, and the
    // corrected value goes to both the object and the profile.
    twain.HandleObjectGetSet(800, TRUE, &value);
    EXPECT_EQ(twain.TWGetTransferMode(), TWSX_MEMORY);
    EXPECT_EQ(appGetProfileInt("TWAIN", "XFER", -1, 3), 2);
    LPCSTR empty = "";
    twain.HandleObjectGetSet(804, TRUE, &empty);
    EXPECT_STREQ(twain.m_szImageName, "TWAIN");
    char stored[64] = "";
    appGetProfileString("TWAIN", "ImageName", "", stored, sizeof stored, 3);
    EXPECT_STREQ(stored, "TWAIN");
    // Texts longer than the settings hold are cut, not written past them.
    std::string longName(400, 'x');
    LPCSTR text = longName.c_str();
    twain.HandleObjectGetSet(805, TRUE, &text);
    // 259 characters and the terminating zero remain of the 400.
    EXPECT_EQ(std::strlen(twain.m_szImagePath), 259u);
    value = 1;
    twain.HandleObjectGetSet(802, TRUE, &value);
    // Reset first, so that the 1 expected below can only come from the object.
    value = 0;
    twain.HandleObjectGetSet(802, FALSE, &value);
    EXPECT_EQ(value, 1);
    LPCSTR read = nullptr;
    twain.HandleObjectGetSet(804, FALSE, &read);
    // Compares pointers, not texts: reading hands out the object's own buffer, which stays valid
    // only as long as the object.
    EXPECT_EQ(read, twain.m_szImageName);
}

TEST_F(FrontEnds, WithoutApplicationObjectTheEntryAnswersZero)
{
    // These two checks have to come before the AppTwain is built, as its construction supplies the
    // object they must do without.
    EXPECT_EQ(stwDSMEntry(nullptr, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, nullptr), 0);
    EXPECT_FALSE(stwIsTwainActiv());
    AppTwain twain;
    activate(twain);
    EXPECT_TRUE(stwIsTwainActiv());
}

TEST_F(FrontEnds, ApplicationAcquiresWithoutUserInterface)
{
    // The profile is filled before the object exists, so that activation finds these settings.
    appWriteProfileInt("TWAIN", "ShowUI", 0, 3);
    appWriteProfileInt("TWAIN", "XFER", 2, 3);
    opSetDisplay(4);
    AppTwain twain;
    activate(twain);
    EXPECT_EQ(twain.ApiTwainAcquire(), TWAIN_API_DONE);
    // The call returns with the source merely enabled. Pumping then brings the announcement, which
    // transfers the image and closes everything.
    EXPECT_TRUE(twain.TWIsDSEnabled());
    pump();
    EXPECT_FALSE(twain.TWIsDSMOpen());
    EXPECT_EQ(bmpGetType(4), 1280);
    EXPECT_STREQ(imgGetName(4), "TWAIN1");
    EXPECT_TRUE(twain.warnings.empty());
    imgFree(4);
}

TEST_F(FrontEnds, SourceClosingRaisesTheEvent)
{
    sourceSettings("CloseRequest=1\n");
    static int event = 0;
    AppTwain twain;
    activate(twain);
    // The hook is a plain function without captures, hence the static variable. It is set after
    // the connection is built, since the first connection sets up the event.
    HHOSAHOOK hook = menuSetHook(MH_TWAINEVENT, [](LPARAM record) -> LRESULT {
        event = *reinterpret_cast<const int*>(record);
        return 0;
    });
    ASSERT_TRUE(twain.Acquire(window_, FALSE, TWAIN_MODE_CLOSE_ALL, FALSE));
    pump();
    EXPECT_EQ(event, TWAIN_EVENT_SOURCE_CLOSED);
    EXPECT_FALSE(twain.TWIsDSMOpen());
    // Removed while the connection is still alive, because its destructor ends the event.
    menuRemoveHook(hook);
}

TEST_F(FrontEnds, CameraChannelWaitsForItsImage)
{
    appWriteProfileString("Channel2", "InternalDev", "Orvantix Test Source", 3);
    appWriteProfileInt("Channel2", "ShowUI", 0, 3);
    DigiTwain channel;
    activate(channel);
    channel.SetChannel(2);
    EXPECT_STREQ(channel.GetInternalDeviceName(), "Orvantix Test Source");
    // The wait pumps the messages that bring the image.
    EXPECT_EQ(channel.TwainAcquire(7), TWAIN_API_DONE);
    EXPECT_EQ(CDigiTwain::s_nLastEvent, TWAIN_EVENT_TRANSFER_READY);
    EXPECT_EQ(bmpGetType(7), 1280);
    EXPECT_FALSE(channel.TWIsDSMOpen());
    EXPECT_TRUE(channel.warnings.empty());
    char name[64] = "";
    EXPECT_TRUE(channel.GetItemInfo(0, 2, name, sizeof name));
    EXPECT_STREQ(name, "Test sources");
    // The call fails but still fills the buffer with a text that can be shown.
    EXPECT_FALSE(channel.GetItemInfo(3, 3, name, sizeof name));
    EXPECT_STREQ(name, "Unknown manufacturer");
    imgFree(7);
}

TEST_F(FrontEnds, ChannelKeptEnabledWarnsOfUncalibratedImages)
{
    sourceSettings("Announcements=2\n");
    appWriteProfileString("Channel1", "InternalDev", "Orvantix Test Source", 3);
    // With CloseEnd at 0 the source is kept enabled after the first image instead of being closed.
    appWriteProfileInt("Channel1", "CloseEnd", 0, 3);
    DigiTwain channel;
    activate(channel);
    channel.SetChannel(1);
    ASSERT_EQ(channel.TwainAcquire(8), TWAIN_API_DONE);
    // The first transfer has turned TWAIN_MODE_KEEP_ENABLED into TWAIN_MODE_KEPT_ENABLED without a
    // warning; only the second announcement meets the condition for message 729.
    EXPECT_EQ(channel.m_nAcquireMode, TWAIN_MODE_KEPT_ENABLED);
    EXPECT_TRUE(channel.warnings.empty());
    // The source announces its next image while the channel is kept enabled.
    pump();
    EXPECT_EQ(channel.warnings, std::vector<UINT>{729});
    // Nothing closes the source by itself in this mode.
    channel.TWCloseAll();
    imgFree(8);
}

TEST_F(FrontEnds, UnknownChannelDeviceIsReported)
{
    appWriteProfileString("Channel3", "InternalDev", "No such scanner", 3);
    DigiTwain channel;
    activate(channel);
    channel.SetChannel(3);
    EXPECT_EQ(channel.TwainAcquire(9), TWAIN_API_NOT_DONE);
    EXPECT_EQ(channel.warnings, std::vector<UINT>{731});
}

TEST_F(FrontEnds, SwitchingChannelsWritesTheOldOneFirst)
{
    DigiTwain channel;
    activate(channel);
    channel.SetChannel(4);
    // Changed in memory only; the switch below has to write it under Channel4 before Channel5 is
    // loaded over it.
    channel.m_bAutoGain48 = FALSE;
    appWriteProfileInt("Channel5", "Q7RX", 1, 3);
    EXPECT_EQ(channel.SetChannel(5), 4);
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(appGetProfileInt("Channel4", "Q7RX", -1, 3), 0);
    EXPECT_TRUE(channel.m_bAutoGain48);
}

}  // namespace
}  // namespace twaintest
