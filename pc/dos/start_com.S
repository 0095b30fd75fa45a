// Start-up of a .COM program built with g++ -m16: DOS enters at 0100h with
// CS = DS = ES = SS = the program segment prefix. The code runs in real
// mode with 32-bit operand and address prefixes, so the high halves of
// ESP and EBP must be zero before any C++ code runs.
        .code16gcc
        .section .text.start, "ax"
        .globl  _start
_start:
        cld
        xorl    %ebp, %ebp
        // DOS puts the segment after our memory at PSP:0002h; the program,
        // its data and its stack must fit below it.
        movw    0x0002, %ax
        movw    %cs, %bx
        subw    %bx, %ax
        cmpw    $__program_paragraphs, %ax
        jb      no_room
        movl    $__stack_top, %esp
        // Zero the uninitialised data.
        movl    $__bss_start, %edi
        movl    $__bss_end, %ecx
        subl    %edi, %ecx
        xorb    %al, %al
        rep stosb
        movw    %cs, dos_psp_segment
        // Give back everything past the stack so that DOS can hand it out
        // (INT 21h AH=4Ah: ES = our block, BX = paragraphs kept).
        movw    $__program_paragraphs, %bx
        movb    $0x4A, %ah
        int     $0x21
        // Global constructors, in link order.
        movl    $__init_array_start, %esi
next_constructor:
        cmpl    $__init_array_end, %esi
        jae     constructors_done
        pushl   %esi
        calll   *(%esi)
        popl    %esi
        addl    $4, %esi
        jmp     next_constructor
constructors_done:
        calll   dos_start_program       // splits the command tail, never returns
no_room:
        movw    $no_room_message, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21

        .section .rodata.start, "a"
no_room_message:
        .ascii  "Not enough memory\r\n$"

        .section .note.GNU-stack, "", @progbits
