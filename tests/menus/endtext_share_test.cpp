// The end-text pages of the one-episode edition on its forged data set: its own frame pictures
// (chunks 17 to 20) and its own end-text chunk (155).
#include <gtest/gtest.h>

#include "menus/endtext_check.h"
#include "sound/sound_manager.h"
#include "support/forged_data.h"

namespace {

TEST(EndTextShare, TheEditionsTextInTheEditionsFrame)
{
    static_assert(ENDFRAMETOPPIC == 17 && ENDFRAMEBOTTOMPIC == 20 && ENDTEXTCHUNK == 155);
    FakeDevicesInstall();
    PF_UseVirtualTime(5000);
    ASSERT_NO_FATAL_FAILURE(StartProgramOnce("bk1-share"));
    SD_SetSoundMode(EFFECT_OFF);
    ExpectEveryTextFits(1);
    ExpectEpisodeTextShown(0);
    PF_UseRealTime();
}

} // namespace
