/*
 * Holds the 256 bytes of segment 0040h. Each offset is masked to its low byte, so 150h lands on
 * 50h, and words are stored low byte first, so a word at FFh wraps its high byte to 00h.
 */
#include "board/bios_data_area.h"

#include "pc.h"

bios_data_area_state bios_data_area;

enum : uint16_t {
    EQUIPMENT_VIDEO_SHIFT = 4, // bits 4-5: initial video mode
    EQUIPMENT_VIDEO_MASK = 0x0030,
};

void bios_write_byte(uint16_t offset, uint8_t value) { bios_data_area.bytes[offset & 0xFF] = value; }

void bios_write_word(uint16_t offset, uint16_t value)
{
    bios_write_byte(offset, static_cast<uint8_t>(value & 0xFF));
    bios_write_byte(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

void bios_data_area_reset(const bios_data_area_config& config)
{
    bios_data_area = bios_data_area_state{};
    bios_data_area.config = config;
    // The switch value goes into bits 4-5: colour_80x25 (2) gives 0020h, monochrome (3) gives
    // 0030h.
    const auto equipment = static_cast<uint16_t>(static_cast<uint16_t>(config.video) << EQUIPMENT_VIDEO_SHIFT);
    bios_write_word(BDA_EQUIPMENT_WORD, static_cast<uint16_t>(equipment & EQUIPMENT_VIDEO_MASK));
    const bool mono = config.video == initial_video::monochrome;
    // The monochrome switch points the CRTC word at the MDA index port, any other setting at the
    // CGA's.
    bios_write_word(BDA_CRTC_PORT, mono ? MDA_CRTC_INDEX : CGA_CRTC_INDEX);
}

uint8_t pc_bios_read_byte(uint16_t offset) { return bios_data_area.bytes[offset & 0xFF]; }

uint16_t pc_bios_read_word(uint16_t offset)
{
    return static_cast<uint16_t>(pc_bios_read_byte(offset) | (pc_bios_read_byte(static_cast<uint16_t>(offset + 1)) << 8));
}
