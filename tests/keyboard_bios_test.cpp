// The BIOS keyboard service's type-ahead buffer: what the presenters put
// into it as keys arrive, and what the programs take.
#include <gtest/gtest.h>

#include "bios/keyboard_bios.h"
#include "board/speaker.h"
#include "machine_fixture.h"
#include "pc.h"

namespace {

TEST(KeyboardBios, HoldsFifteenKeysAndDropsTheRestWithABeep)
{
    power_on(adapter_setting::ega);
    for (uint16_t key = 1; key <= 20; ++key)
        keyboard_bios_push(key);
    EXPECT_EQ(keyboard_bios.dropped, 5u);
    EXPECT_EQ(speaker.beeps, 5u);
    EXPECT_FALSE(speaker.sounding);
    for (uint16_t key = 1; key <= 15; ++key) {
        ASSERT_TRUE(pc_key_waiting());
        EXPECT_EQ(pc_key_wait(), key);
    }
    // Room again once keys are taken.
    keyboard_bios_push(21);
    EXPECT_EQ(keyboard_bios.dropped, 5u);
    EXPECT_EQ(pc_key_wait(), 21);
}

} // namespace
