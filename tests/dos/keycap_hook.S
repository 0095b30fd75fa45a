// The resident half of keycap: the INT 16h handler that answers the
// program's key reads from the key script, and the EXEC call that runs the
// program. Plain 16-bit code; the C++ half is called with a 32-bit near
// call on keycap's own stack with DS = ES = keycap's segment.
        .code16
        .section .text.keycap_hook, "ax"

        .globl  keycap_int16
keycap_int16:
        cmpb    $0x00, %ah
        je      serve
        cmpb    $0x10, %ah
        je      serve
        cmpb    $0x01, %ah
        je      serve
        cmpb    $0x11, %ah
        je      serve
        ljmp    *%cs:keycap_old_int16

serve:
        cli
        movw    %ax, %cs:caller_ax
        movw    %ss, %cs:caller_ss
        movl    %esp, %cs:caller_esp
        movw    %cs, %ax
        movw    %ax, %ss
        movl    $keycap_stack_top, %esp
        sti
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %ax, %ds
        movw    %ax, %es
        cld
        movzwl  %cs:caller_ax, %eax
        pushl   %eax
        calll   keycap_service          // eax: key word; bit 16 set for "no key"
        addl    $4, %esp
        movl    %eax, %cs:service_result
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        cli
        movw    %cs:caller_ss, %ss
        movl    %cs:caller_esp, %esp
        movw    %cs:service_result, %ax
        pushw   %bp
        movw    %sp, %bp
        testb   $1, %cs:service_result+2
        jz      key_present
        orw     $0x0040, 6(%bp)         // ZF in the caller's flags: no key
        jmp     flags_done
key_present:
        andw    $0xFFBF, 6(%bp)
flags_done:
        popw    %bp
        iret

// int keycap_exec(const char* name, void* parameter_block): INT 21h
// AX=4B00h; returns 0 or the DOS error code. DOS 2 keeps no registers
// across EXEC, so the stack and segments are put back from CS.
        .globl  keycap_exec
keycap_exec:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        movl    24(%esp), %edx
        movl    28(%esp), %ebx
        movw    %ss, %cs:exec_ss
        movl    %esp, %cs:exec_esp
        movw    $0x4B00, %ax
        int     $0x21
        cli
        movw    %cs:exec_ss, %ss
        movl    %cs:exec_esp, %esp
        sti
        cld
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        jc      exec_failed
        xorl    %eax, %eax
        retl
exec_failed:
        movzwl  %ax, %eax
        retl

        .section .data.keycap_hook, "aw"
        .globl  keycap_old_int16
keycap_old_int16:
        .long   0
caller_ax:
        .word   0
caller_ss:
        .word   0
caller_esp:
        .long   0
service_result:
        .long   0
exec_ss:
        .word   0
exec_esp:
        .long   0

        .section .bss.keycap_stack, "aw", @nobits
        .balign 16
        .space  4096
keycap_stack_top:

        .section .note.GNU-stack, "", @progbits
