// Start-up of a small-model .EXE program built with g++ -m16: DOS enters
// with CS:IP and SS:SP from the header (SS the data segment) and DS = ES =
// the program segment prefix. The code runs in real mode with 32-bit
// operand and address prefixes, so the high halves of ESP and EBP must be
// zero before any C++ code runs.
        .code16gcc
        .section .text.start, "ax"
        .globl  _start
_start:
        cld
        xorl    %ebp, %ebp
        movw    %ds, %bx                // the PSP
        movw    %ss, %ax                // the data segment
        movw    %ax, %ds
        movzwl  %sp, %esp
        // Zero the uninitialised data (ES = the data segment).
        movw    %ax, %es
        movl    $__bss_start, %edi
        movl    $__bss_end, %ecx
        subl    %edi, %ecx
        xorb    %al, %al
        rep stosb
        movw    %bx, dos_psp_segment
        // Give back everything past the stack (INT 21h AH=4Ah: ES = the
        // PSP's block, BX = paragraphs kept), then ES = DS for good.
        movw    %bx, %es
        movw    $__program_paragraphs, %bx
        movb    $0x4A, %ah
        int     $0x21
        movw    %ds, %ax
        movw    %ax, %es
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

        .section .note.GNU-stack, "", @progbits
