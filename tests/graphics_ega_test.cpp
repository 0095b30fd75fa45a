// The EGA's graphics controller and map mask as the hardware works them:
// latches, write modes 0 to 2, read modes 0 and 1, function select, data
// rotate, set/reset, bit mask and read map select.
#include <gtest/gtest.h>

#include "bigprint.h"
#include "video/ega.h"
#include "machine_fixture.h"
#include "bios/video_bios.h"

namespace {

const far_address BYTE0 = make_far(EGA_VIDEO_SEGMENT, 0);

void gc(uint8_t index, uint8_t value) { pc_port_out_word(EGA_GRAPHICS_INDEX, static_cast<uint16_t>(index | (value << 8))); }
void map_mask(uint8_t planes) { pc_port_out_word(EGA_SEQUENCER_INDEX, static_cast<uint16_t>(SEQ_MAP_MASK | (planes << 8))); }

void planar_mode()
{
    power_on(adapter_setting::ega);
    pc_video_set_mode(BIOS_MODE_EGA_640X200_16);
}

void set_planes(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3)
{
    ega_device.planes[0][0] = p0;
    ega_device.planes[1][0] = p1;
    ega_device.planes[2][0] = p2;
    ega_device.planes[3][0] = p3;
}

std::vector<uint8_t> planes_at_0()
{
    return {ega_device.planes[0][0], ega_device.planes[1][0], ega_device.planes[2][0], ega_device.planes[3][0]};
}

TEST(EgaGraphicsController, ModeSetLeavesTheBiosValues)
{
    planar_mode();
    EXPECT_EQ(ega_device.graphics.mode, 0x00);
    EXPECT_EQ(ega_device.graphics.bit_mask, 0xFF);
    EXPECT_EQ(ega_device.graphics.colour_dont_care, 0x0F);
    EXPECT_EQ(ega_device.sequencer.map_mask, 0x0F);
    // Write mode 0 with everything at rest: the byte goes to all four planes.
    pc_video_write_byte(BYTE0, 0x5A);
    EXPECT_EQ(planes_at_0(), (std::vector<uint8_t>{0x5A, 0x5A, 0x5A, 0x5A}));
}

// A0000h is decoded as the miscellaneous register's memory map says, not as
// the mode the BIOS set.
TEST(EgaGraphicsController, TheMemoryMapDecidesWhetherA0000hIsDecoded)
{
    planar_mode();
    gc(GC_MISCELLANEOUS, 0x0D); // B8000h
    pc_video_write_byte(BYTE0, 0x5A);
    EXPECT_EQ(planes_at_0(), (std::vector<uint8_t>{0, 0, 0, 0}));
    gc(GC_MISCELLANEOUS, 0x05); // A0000h, 64 KB
    pc_video_write_byte(BYTE0, 0x5A);
    EXPECT_EQ(planes_at_0(), (std::vector<uint8_t>{0x5A, 0x5A, 0x5A, 0x5A}));
    power_on(adapter_setting::ega); // text mode 3
    EXPECT_EQ(pc_video_read_byte(BYTE0), 0xFF); // nothing answers at A0000h
    gc(GC_MISCELLANEOUS, 0x05);
    EXPECT_EQ(pc_video_read_byte(BYTE0), 0x00); // plane 0 of the cleared planes
}

struct write_case {
    const char* name;
    std::vector<std::pair<uint8_t, uint8_t>> registers; // index, value
    uint8_t map_mask;
    uint8_t cpu;
    std::vector<uint8_t> expected; // planes 0-3 after a read (latches) and a write
};

TEST(EgaGraphicsController, WritesCombineDataLatchesAndMasks)
{
    // The planes start as F0h, 0Fh, FFh, 00h and are latched by a read.
    const write_case cases[] = {
        {"mode 0 replace", {}, 0x0F, 0x3C, {0x3C, 0x3C, 0x3C, 0x3C}},
        {"mode 0 bit mask keeps latched bits", {{GC_BIT_MASK, 0x0F}}, 0x0F, 0x3C, {0xFC, 0x0C, 0xFC, 0x0C}},
        {"mode 0 rotate right 4", {{GC_DATA_ROTATE, 0x04}}, 0x0F, 0x3C, {0xC3, 0xC3, 0xC3, 0xC3}},
        {"mode 0 AND", {{GC_DATA_ROTATE, GC_FUNCTION_AND}}, 0x0F, 0x3C, {0x30, 0x0C, 0x3C, 0x00}},
        {"mode 0 OR", {{GC_DATA_ROTATE, GC_FUNCTION_OR}}, 0x0F, 0x3C, {0xFC, 0x3F, 0xFF, 0x3C}},
        {"mode 0 XOR", {{GC_DATA_ROTATE, GC_FUNCTION_XOR}}, 0x0F, 0x3C, {0xCC, 0x33, 0xC3, 0x3C}},
        {"mode 0 set/reset on planes 0 and 3",
         {{GC_SET_RESET, 0x01}, {GC_ENABLE_SET_RESET, 0x09}}, 0x0F, 0x3C, {0xFF, 0x3C, 0x3C, 0x00}},
        {"map mask planes 1 and 2", {}, 0x06, 0x3C, {0xF0, 0x3C, 0x3C, 0x00}},
        {"mode 1 copies the latches", {{GC_MODE, 0x01}}, 0x0F, 0x3C, {0xF0, 0x0F, 0xFF, 0x00}},
        {"mode 2 colour 5", {{GC_MODE, 0x02}}, 0x0F, 0x05, {0xFF, 0x00, 0xFF, 0x00}},
        {"mode 2 ignores rotate and set/reset",
         {{GC_MODE, 0x02}, {GC_DATA_ROTATE, 0x03}, {GC_ENABLE_SET_RESET, 0x0F}}, 0x0F, 0x0A, {0x00, 0xFF, 0x00, 0xFF}},
        {"mode 2 bit mask", {{GC_MODE, 0x02}, {GC_BIT_MASK, 0xC0}}, 0x0F, 0x0F, {0xF0, 0xCF, 0xFF, 0xC0}},
        {"mode 2 XOR", {{GC_MODE, 0x02}, {GC_DATA_ROTATE, GC_FUNCTION_XOR}}, 0x0F, 0x03, {0x0F, 0xF0, 0xFF, 0x00}},
    };
    for (const auto& c : cases) {
        planar_mode();
        set_planes(0xF0, 0x0F, 0xFF, 0x00);
        for (const auto& [index, value] : c.registers)
            gc(index, value);
        map_mask(c.map_mask);
        (void)pc_video_read_byte(BYTE0);
        pc_video_write_byte(BYTE0, c.cpu);
        EXPECT_EQ(planes_at_0(), c.expected) << c.name;
    }
}

TEST(EgaGraphicsController, LatchesComeFromTheLastRead)
{
    planar_mode();
    set_planes(0x11, 0x22, 0x33, 0x44);
    (void)pc_video_read_byte(BYTE0);
    gc(GC_MODE, 0x01);
    pc_video_write_byte(make_far(EGA_VIDEO_SEGMENT, 80), 0); // copy byte 0 to byte 80
    EXPECT_EQ(ega_device.planes[0][80], 0x11);
    EXPECT_EQ(ega_device.planes[3][80], 0x44);
}

TEST(EgaGraphicsController, ReadModes)
{
    planar_mode();
    set_planes(0xF0, 0xCC, 0xAA, 0x00);
    for (uint8_t plane = 0; plane < 4; ++plane) {
        gc(GC_READ_MAP_SELECT, plane);
        EXPECT_EQ(pc_video_read_byte(BYTE0), planes_at_0()[plane]) << "plane " << int{plane};
    }
    gc(GC_MODE, GC_READ_MODE);
    gc(GC_COLOUR_COMPARE, 0x07); // pixels of colour 7: planes 0, 1, 2 set, 3 clear
    gc(GC_COLOUR_DONT_CARE, 0x0F);
    EXPECT_EQ(pc_video_read_byte(BYTE0), 0x80);
    gc(GC_COLOUR_DONT_CARE, 0x03); // planes 0 and 1 only: colours 3, 7, 11, 15
    EXPECT_EQ(pc_video_read_byte(BYTE0), 0xC0);
    gc(GC_COLOUR_DONT_CARE, 0x00); // nothing compared: every pixel matches
    EXPECT_EQ(pc_video_read_byte(BYTE0), 0xFF);
}

TEST(EgaGraphicsController, RegistersAreWriteOnly)
{
    planar_mode();
    pc_port_out(EGA_GRAPHICS_INDEX, GC_BIT_MASK);
    EXPECT_EQ(pc_port_in(EGA_GRAPHICS_DATA), 0xFF);
}

} // namespace
