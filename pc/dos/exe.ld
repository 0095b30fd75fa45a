/* A small-model .EXE program: a code segment of up to 64 KB and a data
   segment of up to 64 KB holding constant data, initialised data,
   uninitialised data and the stack (SS = DS = ES). Data starts at offset
   10h of its segment so that no object has the address 0. The 32-byte
   header needs no relocations: the start-up finds the data segment from
   SS, which DOS sets from the header. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

STACK_SIZE = DEFINED(STACK_SIZE) ? STACK_SIZE : 0x2000;
HEADER_BYTES = 0x20;
DATA_START = 0x10;

SECTIONS
{
    .header 0 : AT(0) {
        SHORT(0x5A4D)                                 /* "MZ" */
        SHORT(__file_bytes % 512)                     /* bytes in the last page */
        SHORT((__file_bytes + 511) / 512)             /* 512-byte pages */
        SHORT(0)                                      /* relocations */
        SHORT(HEADER_BYTES / 16)                      /* header paragraphs */
        SHORT(__extra_paragraphs)                     /* minimum paragraphs beyond the file */
        SHORT(__extra_paragraphs)                     /* maximum: no more */
        SHORT(__data_paragraph)                       /* SS, relative to the image */
        SHORT(__stack_top)                            /* SP */
        SHORT(0)                                      /* checksum */
        SHORT(_start)                                 /* IP */
        SHORT(0)                                      /* CS, relative to the image */
        SHORT(0x1C)                                   /* relocation table offset */
        SHORT(0)                                      /* overlay */
        LONG(0)
    }
    .text 0 : AT(HEADER_BYTES) {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    __data_paragraph = (SIZEOF(.text) + 15) / 16;
    ASSERT(SIZEOF(.text) <= 0x10000, "the code does not fit in 64 KB")

    /* One output section for all loaded data keeps its file position
       plainly after the code. */
    .data DATA_START : AT(HEADER_BYTES + __data_paragraph * 16 + DATA_START) {
        *(.rodata.start)
        *(.rodata .rodata.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*)))
        KEEP(*(.init_array .ctors))
        __init_array_end = .;
        *(.data .data.*)
    }
    __file_end = .;
    __file_bytes = HEADER_BYTES + __data_paragraph * 16 + __file_end;
    .bss (NOLOAD) : {
        . = ALIGN(4);
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    }
    . = ALIGN(16);
    . = . + STACK_SIZE;
    __stack_top = .;
    __extra_paragraphs = (__stack_top - __file_end + 15) / 16;
    /* Paragraphs from the PSP to the end of the stack. */
    __program_paragraphs = 0x10 + __data_paragraph + __stack_top / 16;
    ASSERT(__stack_top <= 0xFFF0, "data and stack do not fit in 64 KB")

    /DISCARD/ : {
        *(.eh_frame*) *(.comment) *(.note*) *(.fini_array*) *(.dtors*)
        *(.gnu.hash) *(.hash) *(.dynsym) *(.dynstr) *(.interp)
    }
}
