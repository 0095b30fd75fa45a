// The PC as the programs see it: the BIOS data area, the video, keyboard
// and DOS services, I/O ports, video memory, the speaker and a delay.
//
// bigprint, talvo and mexa reach the machine through this header and
// nothing else. Each platform directory (pc/host for the emulated PC on
// Linux, pc/dos for real DOS) implements every operation with the same
// names and meanings, and supplies pc_platform.h with the few operations
// that must be inline to be cheap (video memory and the far text block).
#ifndef PC_PC_H
#define PC_PC_H

#include <stdint.h>

#include "pc_platform.h" // pc_far_size, video memory and far block access

// A real-mode far address: segment in the high word, offset in the low.
typedef uint32_t far_address;

inline far_address make_far(uint16_t segment, uint16_t offset)
{
    return (static_cast<far_address>(segment) << 16) | offset;
}
inline uint16_t far_segment(far_address a) { return static_cast<uint16_t>(a >> 16); }
inline uint16_t far_offset(far_address a) { return static_cast<uint16_t>(a & 0xFFFFu); }

// Segments and ports named as the hardware manuals name them.
enum : uint16_t {
    BIOS_DATA_SEGMENT = 0x0040,
    MONO_VIDEO_SEGMENT = 0xB000,   // MDA, Hercules page 0, EGA on a mono display
    COLOUR_VIDEO_SEGMENT = 0xB800, // CGA and EGA colour text, CGA graphics
    EGA_VIDEO_SEGMENT = 0xA000,    // EGA planar graphics
};

// BIOS data area offsets (segment 0040h).
enum : uint16_t {
    BDA_EQUIPMENT_WORD = 0x0010,
    BDA_VIDEO_MODE = 0x0049,     // byte
    BDA_TEXT_COLUMNS = 0x004A,   // word
    BDA_CRTC_PORT = 0x0063,      // word: 3B4h mono, 3D4h colour
    BDA_TEXT_ROWS_M1 = 0x0084,   // byte: text rows minus one (EGA and later)
    BDA_CHAR_HEIGHT = 0x0085,    // word
};

// I/O ports.
enum : uint16_t {
    PIT_CHANNEL2_PORT = 0x42,
    PIT_MODE_PORT = 0x43,
    PPI_PORT_B = 0x61,              // bit 0 timer 2 gate, bit 1 speaker data
    EGA_SEQUENCER_INDEX = 0x3C4,
    EGA_SEQUENCER_DATA = 0x3C5,
    EGA_GRAPHICS_INDEX = 0x3CE,
    EGA_GRAPHICS_DATA = 0x3CF,
    MDA_CRTC_INDEX = 0x3B4,
    MDA_CRTC_DATA = 0x3B5,
    MDA_MODE_CONTROL = 0x3B8,
    MDA_STATUS = 0x3BA,
    HGC_CONFIG = 0x3BF,
    CGA_CRTC_INDEX = 0x3D4,
    CGA_CRTC_DATA = 0x3D5,
    CGA_MODE_CONTROL = 0x3D8,
    CGA_COLOUR_SELECT = 0x3D9,
    CGA_STATUS = 0x3DA,
};

// ---- BIOS data area -----------------------------------------------------
uint8_t pc_bios_read_byte(uint16_t offset);  // 0040h:offset
uint16_t pc_bios_read_word(uint16_t offset); // 0040h:offset

// ---- Video service, INT 10h ----------------------------------------------
void pc_video_set_mode(uint8_t mode);                // AH=00h AL=mode BH=0
void pc_video_set_cursor(uint8_t row, uint8_t column); // AH=02h BH=0 DH DL

// AH=12h BL=10h: EGA information. The caller loads BX (normally FF10h);
// BX and CX come back as the BIOS leaves them: unchanged without an EGA.
struct pc_ega_info {
    uint16_t bx; // in: FF10h; out: BH 0 colour / 1 mono, BL memory
    uint16_t cx; // out: CH feature bits, CL switch setting
};
void pc_video_ega_info(pc_ega_info* regs);

// ---- Keyboard service, INT 16h -------------------------------------------
uint16_t pc_key_wait();     // AH=00h: AH scan code, AL character
bool pc_key_waiting();      // AH=01h: true when a key is in the buffer

// ---- DOS services, INT 21h -----------------------------------------------
void pc_dos_console_status();                 // AH=0Bh, answer unused
[[noreturn]] void pc_dos_exit(uint8_t status); // AH=4Ch

// Why the run is failing, in words, for a console that outlives the
// screen: subject is what failed (a file name, an argument) or 0, reason
// what went wrong, or 0 for the reason the last file status or open
// failed. Kept until the process ends and said there, after the display
// is closed; where there is no such console it is dropped.
void pc_report_failure(const char* subject, const char* reason);

// File status of a name: size and whether it is a regular file.
struct pc_file_status {
    pc_far_size size;
    bool regular;
};
bool pc_dos_file_status(const char* name, pc_file_status* status);

// Files opened for reading in text mode: every CR is dropped and a Ctrl-Z
// ends the file. Handles are small non-negative numbers; -1 is failure.
int16_t pc_dos_open_text(const char* name);
uint16_t pc_dos_read(int16_t handle, void* buffer, uint16_t count);
void pc_dos_close(int16_t handle);

// The one far block: the size of the largest block that can still be
// allocated, and its allocation (zero-filled). Positions in the block are
// reached through pc_far_* in pc_platform.h.
pc_far_size pc_dos_free_far_memory();
bool pc_dos_allocate_far(pc_far_size size);

// Directory search: the disk transfer area receives the 43-byte find
// record of every successful find first or find next.
void pc_dos_set_dta(void* dta);
bool pc_dos_find_first(const char* pattern, uint16_t attribute_mask);
bool pc_dos_find_next();

// ---- I/O ports -------------------------------------------------------------
uint8_t pc_port_in(uint16_t port);
void pc_port_out(uint16_t port, uint8_t value);
void pc_port_out_word(uint16_t port, uint16_t value); // low byte to port, high to port+1

// ---- Processor ---------------------------------------------------------------
void pc_interrupts_off(); // CLI
void pc_interrupts_on();  // STI

// ---- Speaker and time --------------------------------------------------------
void pc_speaker_on(uint16_t hertz); // square wave from timer channel 2
void pc_speaker_off();
void pc_delay_ms(uint16_t milliseconds);

// The program's own entry point, called by the platform's start-up with the
// command line split into arguments (argv[0] is the program name).
void program_entry(int argc, char** argv);

#endif
