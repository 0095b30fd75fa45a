// The machine each adapter setting powers on: what its BIOS data area, its
// video BIOS and its ports say, as the programs find them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "bios/video_bios.h"
#include "machine_fixture.h"
#include "video/display_state.h"
#include "video/ega.h"
#include "video/mono_adapter.h"
#include "video/video_memory.h"

namespace {

struct machine_case {
    adapter_setting adapter;
    uint16_t columns;
    uint16_t rows;
    uint16_t equipment;    // equipment word bits 4-5: the display at power-on
    uint16_t crtc_port;    // 0063h
    uint8_t mode;          // 0049h
    uint8_t rows_m1;       // 0084h (written by an EGA BIOS only)
    uint16_t ega_bx;       // the EGA information call; FF10h where no EGA BIOS answers
    uint16_t ega_cx;
    bool mono_status;      // 3BAh answers
    bool colour_status;    // 3DAh answers
    bool mode_control;     // 3B8h is decoded (an MDA or a Hercules card)
    bool config_switch;    // 3BFh is decoded (a Hercules card)
    bool snow;             // stores are watched for snow (a real CGA)
    bool planes_16k;       // the EGA's planes wrap at 16 KB (64 KB on the card)
};

void PrintTo(const machine_case& c, std::ostream* os)
{
    *os << adapter_name(c.adapter) << " " << c.columns << "x" << c.rows;
}

class MachineConfig : public testing::TestWithParam<machine_case> {};

TEST_P(MachineConfig, PowersOnAsTheSettingSays)
{
    const machine_case& c = GetParam();
    power_on(c.adapter, c.columns, c.rows);
    EXPECT_EQ(pc_bios_read_word(BDA_EQUIPMENT_WORD), c.equipment);
    EXPECT_EQ(pc_bios_read_word(BDA_CRTC_PORT), c.crtc_port);
    EXPECT_EQ(pc_bios_read_byte(BDA_VIDEO_MODE), c.mode);
    EXPECT_EQ(pc_bios_read_word(BDA_TEXT_COLUMNS), c.columns);
    EXPECT_EQ(pc_bios_read_byte(BDA_TEXT_ROWS_M1), c.rows_m1);
    pc_ega_info info{0xFF10, 0};
    pc_video_ega_info(&info);
    EXPECT_EQ(info.bx, c.ega_bx);
    EXPECT_EQ(info.cx, c.ega_cx);
    EXPECT_EQ(pc_port_in(MDA_STATUS) != 0xFF, c.mono_status);
    EXPECT_EQ(pc_port_in(CGA_STATUS) != 0xFF, c.colour_status);
    EXPECT_EQ(video_bus.watch_stores, c.snow);

    const screen_snapshot shown = take_snapshot();
    EXPECT_EQ(shown.adapter, c.adapter);
    EXPECT_EQ(shown.columns, c.columns);
    EXPECT_EQ(shown.rows, c.rows);

    EXPECT_EQ(mono_adapter_port_out(MDA_MODE_CONTROL, mono_adapter.mode_control), c.mode_control);
    EXPECT_EQ(mono_adapter_port_out(HGC_CONFIG, 0), c.config_switch);

    if (adapter_is_ega(c.adapter)) {
        pc_video_set_mode(c.adapter == adapter_setting::ega_mono ? BIOS_MODE_EGA_640X350_MONO
                                                                 : BIOS_MODE_EGA_640X200_16);
        pc_video_write_byte(make_far(EGA_VIDEO_SEGMENT, 0x4000), 0x5A);
        EXPECT_EQ(ega_device.planes[0][0] == 0x5A, c.planes_16k);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryAdapter, MachineConfig,
    testing::Values(
        //           adapter                        cols rows equip  crtc   mode rows bx      cx    mono   colour mctl   cfg    snow   16k
        machine_case{adapter_setting::mda,          80, 25, 0x30, 0x3B4, 7, 0, 0xFF10, 0, true, false, true, false, false, false},
        machine_case{adapter_setting::hercules,     80, 25, 0x30, 0x3B4, 7, 0, 0xFF10, 0, true, false, true, true, false, false},
        machine_case{adapter_setting::cga,          80, 25, 0x20, 0x3D4, 3, 0, 0xFF10, 0, false, true, false, false, true, false},
        machine_case{adapter_setting::cga,          40, 25, 0x10, 0x3D4, 1, 0, 0xFF10, 0, false, true, false, false, true, false},
        machine_case{adapter_setting::ega,          80, 25, 0x20, 0x3D4, 3, 24, 0x0000, 0x09, false, true, false, false, false, true},
        machine_case{adapter_setting::ega_mono,     80, 25, 0x30, 0x3B4, 7, 24, 0x0103, 0x0B, true, false, false, false, false, false},
        machine_case{adapter_setting::ega_enhanced, 80, 43, 0x20, 0x3D4, 3, 42, 0x0003, 0x09, false, true, false, false, false, false}),
    [](const auto& param_info) {
        std::string name = std::string(adapter_name(param_info.param.adapter)) + "_" + std::to_string(param_info.param.columns) +
                           "x" + std::to_string(param_info.param.rows);
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        return name;
    });

} // namespace
