// keycap: runs a DOS program with its keys taken from a script and a
// snapshot of the screen saved at every wait for a key and at the end.
//
//   KEYCAP KEYS.BIN PROGRAM.COM [arguments]
//
// KEYS.BIN holds 16-bit key words (AH scan code, AL character) as the
// BIOS keyboard service returns them. The word FFFEh followed by a count
// n makes the next key arrive n milliseconds after the one before it was
// taken: until then the key-status call (INT 16h AH=01h) answers "no key",
// which lets timed repeats run; a wait for a key takes it at once. From
// that moment on the key stands in the keyboard buffer, as a key typed
// then would, so a read after it has arrived (or after the status call
// has reported it) is no wait and gets no snapshot. A key without a delay
// arrives when the program first asks for it. When the keys run out, the
// next wait for a key ends the program (INT 21h AH=4Ch).
//
// Every snapshot is a file Dnnnn.BIN in the current directory: a 64-byte
// header (see keycap_header), then video memory B000h:0000h-7FFFh and
// B800h:0000h-7FFFh, then in EGA graphics modes (0Dh and up) the four
// planes of A000h:0000h-7FFFh, read one by one through the graphics
// controller's read map select.
#include <stdio.h>
#include <string.h>

#include "pc.h"

extern "C" {
void keycap_int16();
extern uint32_t keycap_old_int16;
int keycap_exec(const char* name, void* parameter_block);
uint32_t keycap_service(uint32_t function);
}

namespace {

enum : uint16_t {
    WAIT_WORD = 0xFFFE,       // script: FFFEh n = the next key comes n ms later
    MAX_SCRIPT_WORDS = 4096,
    VIDEO_DUMP_BYTES = 0x8000,
    BDA_CURSOR_PAGE0 = 0x0050, // word: column low, row high
    BDA_TIMER_TICKS = 0x006C,  // dword
    GC_READ_MAP_SELECT = 4,
    GC_MODE = 5,
    NO_KEY = 0xFFFF,
};

enum : uint8_t {
    EVENT_KEY = 1,
    EVENT_EXIT = 2,
    FIRST_PLANAR_MODE = 0x0D,
    PIT_LATCH_CHANNEL0 = 0x00,
    PIT_CHANNEL0_PORT = 0x40,
    PIT_CHANNEL0_RATE_GENERATOR = 0x34, // low then high byte, mode 2
    PIT_CHANNEL0_SQUARE_WAVE = 0x36,    // mode 3, as the BIOS sets it
    PIC_COMMAND = 0x20,
    PIC_READ_IRR = 0x0A,                // OCW3: the next read gives the request register
    PIC_IRQ0 = 0x01,
};

struct keycap_header {
    char magic[4];        // "KCAP"
    uint8_t version;      // 1
    uint8_t event;        // EVENT_KEY or EVENT_EXIT
    uint8_t video_mode;   // 0040h:0049h
    uint8_t rows_m1;      // 0040h:0084h
    uint16_t columns;     // 0040h:004Ah
    uint16_t crtc_port;   // 0040h:0063h
    uint16_t cursor;      // 0040h:0050h: column low, row high
    uint8_t char_height;  // 0040h:0085h
    uint8_t planes;       // 4 when the EGA planes follow, else 0
    uint32_t ticks;       // 0040h:006Ch at the snapshot
    uint16_t pit_count;   // timer channel 0 count at the snapshot
    uint16_t key;         // the key about to be returned (FFFFh none)
    uint16_t sequence;    // snapshot number, from 1
    uint16_t equipment;   // 0040h:0010h
    uint16_t ega_bx;      // INT 10h AH=12h BL=10h at start: BX
    uint16_t ega_cx;      // and CX
    uint32_t since_key_ms; // milliseconds since the last key was taken
    uint8_t exit_code;     // the program's exit code (INT 21h AH=4Dh AL); exit snapshot only
    uint8_t reserved[27];  // zero
};
static_assert(sizeof(keycap_header) == 64, "header layout");

struct keycap_state {
    uint16_t script[MAX_SCRIPT_WORDS]; // the key words and hold counts
    uint16_t script_words;             // words in the script
    uint16_t next;                     // next script word
    uint16_t wait_ms;                  // the next key's delay after the last was taken
    uint32_t taken_ms;                 // when the last key was taken
    bool arrived;                      // the next key stands in the buffer
    uint16_t snapshots;                // snapshots written
    pc_ega_info ega;                   // the EGA information call at start
    uint8_t exit_code;                 // the program's, once it has ended
    char tail[128];                    // the program's command tail
    uint8_t parameter_block[14];       // EXEC parameter block
};
keycap_state keycap = {};

uint16_t our_segment()
{
    uint16_t segment;
    asm volatile("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// INT 21h AH=40h from segment:0000h.
void write_far(int16_t handle, uint16_t segment, uint16_t count)
{
    uint16_t ax = 0x4000;
    asm volatile("pushl %%ds\n\tmovw %w3, %%ds\n\tint $0x21\n\tpopl %%ds"
                 : "+a"(ax)
                 : "b"(handle), "c"(count), "r"(segment), "d"(0)
                 : "cc", "memory");
}

int16_t create_file(const char* name)
{
    uint16_t ax = 0x3C00;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "c"(0), "d"(name) : "memory");
    return failed ? -1 : static_cast<int16_t>(ax);
}

void close_file(int16_t handle)
{
    uint16_t ax = 0x3E00;
    asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "cc", "memory");
}

// The BIOS tick count and timer channel 0's count within the tick. The
// channel runs in mode 2 (rate generator, counting down by one) while
// keycap runs, so the count says how far into the tick the moment is; a
// tick whose interrupt is still pending (the count has just restarted)
// is counted.
struct moment {
    uint32_t ticks;  // 0040h:006Ch
    uint16_t count;  // channel 0, from 65536 (0) down to 1
};

moment now()
{
    pc_interrupts_off();
    pc_port_out(PIT_MODE_PORT, PIT_LATCH_CHANNEL0);
    const uint8_t low = pc_port_in(PIT_CHANNEL0_PORT);
    const uint8_t high = pc_port_in(PIT_CHANNEL0_PORT);
    pc_port_out(PIC_COMMAND, PIC_READ_IRR);
    const bool tick_pending = (pc_port_in(PIC_COMMAND) & PIC_IRQ0) != 0;
    moment m = {static_cast<uint32_t>(pc_bios_read_word(BDA_TIMER_TICKS)) |
                    static_cast<uint32_t>(pc_bios_read_word(BDA_TIMER_TICKS + 2)) << 16,
                static_cast<uint16_t>(low | high << 8)};
    pc_interrupts_on();
    if (tick_pending && (m.count == 0 || m.count > 0x8000u))
        ++m.ticks;
    return m;
}

// Milliseconds since midnight.
uint32_t now_ms()
{
    const moment m = now();
    const uint32_t into_tick = m.count == 0 ? 0 : 65536u - m.count;
    return m.ticks * 54u + m.ticks * 925u / 1000u + into_tick * 1000u / 1193182u;
}

void set_timer_mode(uint8_t mode)
{
    pc_interrupts_off();
    pc_port_out(PIT_MODE_PORT, mode);
    pc_port_out(PIT_CHANNEL0_PORT, 0); // divisor 65536, as the BIOS has it
    pc_port_out(PIT_CHANNEL0_PORT, 0);
    pc_interrupts_on();
}

// Takes the delays in front of the next key into force.
void take_waits()
{
    while (keycap.next + 1 < keycap.script_words && keycap.script[keycap.next] == WAIT_WORD) {
        keycap.wait_ms = static_cast<uint16_t>(keycap.wait_ms + keycap.script[keycap.next + 1]);
        keycap.next = static_cast<uint16_t>(keycap.next + 2);
    }
}

uint16_t peek_key()
{
    take_waits();
    return keycap.next < keycap.script_words ? keycap.script[keycap.next] : static_cast<uint16_t>(NO_KEY);
}

bool delay_over() { return now_ms() - keycap.taken_ms >= keycap.wait_ms; }

void snapshot(uint8_t event, uint16_t key)
{
    keycap_header h = {};
    memcpy(h.magic, "KCAP", 4);
    h.version = 1;
    h.event = event;
    h.video_mode = pc_bios_read_byte(BDA_VIDEO_MODE);
    h.rows_m1 = pc_bios_read_byte(BDA_TEXT_ROWS_M1);
    h.columns = pc_bios_read_word(BDA_TEXT_COLUMNS);
    h.crtc_port = pc_bios_read_word(BDA_CRTC_PORT);
    h.cursor = pc_bios_read_word(BDA_CURSOR_PAGE0);
    h.char_height = pc_bios_read_byte(BDA_CHAR_HEIGHT);
    const moment m = now();
    h.ticks = m.ticks;
    h.pit_count = m.count;
    h.key = key;
    h.sequence = ++keycap.snapshots;
    h.equipment = pc_bios_read_word(BDA_EQUIPMENT_WORD);
    h.ega_bx = keycap.ega.bx;
    h.ega_cx = keycap.ega.cx;
    const bool ega = (keycap.ega.bx >> 8) <= 1;
    const bool planar = ega && h.video_mode >= FIRST_PLANAR_MODE && h.video_mode <= 0x13;
    h.planes = planar ? 4 : 0;
    h.since_key_ms = keycap.snapshots > 1 ? now_ms() - keycap.taken_ms : 0;
    h.exit_code = keycap.exit_code;

    char name[16];
    sprintf(name, "D%04u.BIN", static_cast<unsigned>(h.sequence));
    const int16_t file = create_file(name);
    if (file < 0)
        return;
    uint16_t ax = 0x4000;
    asm volatile("int $0x21" : "+a"(ax) : "b"(file), "c"(sizeof h), "d"(&h) : "cc", "memory");
    write_far(file, MONO_VIDEO_SEGMENT, VIDEO_DUMP_BYTES);
    write_far(file, COLOUR_VIDEO_SEGMENT, VIDEO_DUMP_BYTES);
    if (planar) {
        // Read mode 0 and each map in turn; the EGA's registers cannot be
        // read back, so the defaults the programs expect are left behind:
        // read mode 0 (write mode kept as 0) and map 0.
        pc_port_out(EGA_GRAPHICS_INDEX, GC_MODE);
        pc_port_out(EGA_GRAPHICS_DATA, 0);
        for (uint8_t plane = 0; plane < 4; ++plane) {
            pc_port_out(EGA_GRAPHICS_INDEX, GC_READ_MAP_SELECT);
            pc_port_out(EGA_GRAPHICS_DATA, plane);
            write_far(file, EGA_VIDEO_SEGMENT, VIDEO_DUMP_BYTES);
        }
        pc_port_out(EGA_GRAPHICS_INDEX, GC_READ_MAP_SELECT);
        pc_port_out(EGA_GRAPHICS_DATA, 0);
    }
    close_file(file);
}

bool load_script(const char* name)
{
    uint16_t ax = 0x3D00;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(name) : "memory");
    if (failed)
        return false;
    const int16_t handle = static_cast<int16_t>(ax);
    ax = 0x3F00;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "b"(handle), "c"(sizeof keycap.script), "d"(keycap.script)
                 : "memory");
    keycap.script_words = failed ? 0 : static_cast<uint16_t>(ax / 2);
    close_file(handle);
    return !failed;
}

void say(const char* text)
{
    // INT 21h AH=09h prints up to '$'.
    uint16_t ax = 0x0900;
    asm volatile("int $0x21" : "+a"(ax) : "d"(text) : "cc", "memory");
}

uint32_t get_vector(uint8_t number)
{
    uint16_t ax = static_cast<uint16_t>(0x3500 | number);
    uint16_t segment;
    uint32_t offset;
    asm volatile("pushl %%es\n\tint $0x21\n\tmovw %%es, %1\n\tpopl %%es"
                 : "+a"(ax), "=r"(segment), "=b"(offset)
                 :
                 : "cc", "memory");
    return static_cast<uint32_t>(segment) << 16 | (offset & 0xFFFFu);
}

void set_vector(uint8_t number, uint32_t far)
{
    uint16_t ax = static_cast<uint16_t>(0x2500 | number);
    asm volatile("pushl %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopl %%ds"
                 : "+a"(ax)
                 : "r"(static_cast<uint16_t>(far >> 16)), "d"(far & 0xFFFFu)
                 : "cc", "memory");
}

} // namespace

// Called by the INT 16h handler with the caller's AX.
extern "C" uint32_t keycap_service(uint32_t function)
{
    const uint8_t ah = static_cast<uint8_t>(function >> 8);
    const uint16_t key = peek_key();
    const bool status = ah == 0x01 || ah == 0x11;
    // A key with a delay comes when the delay runs out; one without, when
    // the status call first asks (a read waits for it).
    if (key != NO_KEY && !keycap.arrived && (keycap.wait_ms != 0 ? delay_over() : status))
        keycap.arrived = true;
    if (status)
        return keycap.arrived ? key : 0x10000u;
    // A key already in the buffer is taken without waiting.
    if (!keycap.arrived)
        snapshot(EVENT_KEY, key);
    if (key == NO_KEY) {
        // Out of keys: end the program as DOS would on Ctrl-C.
        asm volatile("int $0x21" : : "a"(0x4CFE) : "memory");
    }
    keycap.next = static_cast<uint16_t>(keycap.next + 1);
    keycap.wait_ms = 0;
    keycap.arrived = false;
    keycap.taken_ms = now_ms();
    return key;
}

void program_entry(int argc, char** argv)
{
    if (argc < 3) {
        say("usage: KEYCAP KEYS.BIN PROGRAM.COM [arguments]\r\n$");
        pc_dos_exit(2);
    }
    if (!load_script(argv[1])) {
        say("keycap: cannot read the key script\r\n$");
        pc_dos_exit(2);
    }
    keycap.ega.bx = 0xFF10;
    keycap.ega.cx = 0xFFFF;
    pc_video_ega_info(&keycap.ega);

    // The program's command tail: the rest of ours after the first two
    // words, exactly as typed.
    const uint16_t segment = our_segment();
    const uint8_t typed = dos_peek_byte(segment, 0x80);
    uint16_t at = 0;
    for (int word = 0; word < 2; ++word) {
        while (at < typed && dos_peek_byte(segment, static_cast<uint16_t>(0x81 + at)) == ' ')
            ++at;
        while (at < typed && dos_peek_byte(segment, static_cast<uint16_t>(0x81 + at)) != ' ')
            ++at;
    }
    uint8_t length = 0;
    for (; at < typed && length < 126; ++at)
        keycap.tail[1 + length++] = static_cast<char>(dos_peek_byte(segment, static_cast<uint16_t>(0x81 + at)));
    keycap.tail[0] = static_cast<char>(length);
    keycap.tail[1 + length] = '\r';
    uint8_t* p = keycap.parameter_block;
    memset(p, 0, sizeof keycap.parameter_block); // environment: ours
    const uint16_t tail_offset = static_cast<uint16_t>(reinterpret_cast<uint32_t>(keycap.tail));
    p[2] = static_cast<uint8_t>(tail_offset);
    p[3] = static_cast<uint8_t>(tail_offset >> 8);
    p[4] = static_cast<uint8_t>(segment);
    p[5] = static_cast<uint8_t>(segment >> 8);
    // Both FCBs: the unused ones in our PSP at 5Ch and 6Ch.
    p[6] = 0x5C;
    p[8] = static_cast<uint8_t>(segment);
    p[9] = static_cast<uint8_t>(segment >> 8);
    p[10] = 0x6C;
    p[12] = static_cast<uint8_t>(segment);
    p[13] = static_cast<uint8_t>(segment >> 8);

    set_timer_mode(PIT_CHANNEL0_RATE_GENERATOR);
    keycap_old_int16 = get_vector(0x16);
    set_vector(0x16, static_cast<uint32_t>(segment) << 16 |
                         static_cast<uint16_t>(reinterpret_cast<uint32_t>(&keycap_int16)));
    const int error = keycap_exec(argv[2], p);
    set_vector(0x16, keycap_old_int16);
    if (error == 0) {
        // The program's exit code (INT 21h AH=4Dh), which DOS gives once.
        uint16_t ax = 0x4D00;
        asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
        keycap.exit_code = static_cast<uint8_t>(ax);
    }
    snapshot(EVENT_EXIT, NO_KEY);
    set_timer_mode(PIT_CHANNEL0_SQUARE_WAVE);
    if (error != 0) {
        say("keycap: cannot run the program\r\n$");
        pc_dos_exit(3);
    }
    pc_dos_exit(keycap.exit_code);
}
