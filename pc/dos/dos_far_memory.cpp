// The far text block: INT 21h AH=48h with BX=FFFFh tells the largest free
// block, AH=48h allocates it (AH=49h gives back an earlier one), and the
// block is cleared a paragraph-aligned piece at a time through ES.
#include "pc.h"

uint16_t dos_far_block_segment = 0;
pc_far_size dos_far_block_size = 0;

namespace {

enum : uint16_t {
    PIECE_BYTES = 0x8000, // bytes copied or cleared per segment load
};

// ES:DI = segment:0; the compiler expects ES to equal DS, so it is saved.
void far_fill(uint16_t segment, uint16_t count)
{
    uint32_t di = 0;
    uint32_t cx = count;
    asm volatile("pushl %%es\n\tmovw %w2, %%es\n\trep stosb\n\tpopl %%es"
                 : "+D"(di), "+c"(cx)
                 : "r"(segment), "a"(0)
                 : "memory");
}

void far_copy(uint16_t segment, uint16_t offset, const void* source, uint16_t count)
{
    uint32_t di = offset;
    uint32_t cx = count;
    asm volatile("pushl %%es\n\tmovw %w3, %%es\n\trep movsb\n\tpopl %%es"
                 : "+D"(di), "+S"(source), "+c"(cx)
                 : "r"(segment)
                 : "memory");
}

} // namespace

pc_far_size pc_dos_free_far_memory()
{
    uint16_t ax = 0x4800;
    uint16_t bx = 0xFFFF;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx) : : "cc", "memory");
    return static_cast<pc_far_size>(bx) * 16u;
}

bool pc_dos_allocate_far(pc_far_size size)
{
    if (dos_far_block_segment != 0) {
        uint16_t ax = 0x4900;
        asm volatile("pushl %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopl %%es"
                     : "+a"(ax)
                     : "r"(dos_far_block_segment)
                     : "cc", "memory");
        dos_far_block_segment = 0;
        dos_far_block_size = 0;
    }
    const pc_far_size paragraphs = size == 0 ? 1 : (size + 15u) / 16u;
    if (paragraphs > 0xFFFFu)
        return false;
    uint16_t ax = 0x4800;
    uint16_t bx = static_cast<uint16_t>(paragraphs);
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx), "=@ccc"(failed) : : "memory");
    if (failed)
        return false;
    for (pc_far_size done = 0; done < paragraphs * 16u; done += PIECE_BYTES) {
        const pc_far_size left = paragraphs * 16u - done;
        far_fill(static_cast<uint16_t>(ax + done / 16u),
                 static_cast<uint16_t>(left < PIECE_BYTES ? left : pc_far_size{PIECE_BYTES}));
    }
    dos_far_block_segment = ax;
    dos_far_block_size = size;
    return true;
}

void pc_far_write(pc_far_size position, const void* source, uint16_t count)
{
    if (position >= dos_far_block_size)
        return;
    if (count > dos_far_block_size - position)
        count = static_cast<uint16_t>(dos_far_block_size - position);
    const uint8_t* from = static_cast<const uint8_t*>(source);
    while (count > 0) {
        const uint16_t piece = count < PIECE_BYTES ? count : static_cast<uint16_t>(PIECE_BYTES);
        far_copy(static_cast<uint16_t>(dos_far_block_segment + (position >> 4)),
                 static_cast<uint16_t>(position & 15u), from, piece);
        position += piece;
        from += piece;
        count = static_cast<uint16_t>(count - piece);
    }
}
