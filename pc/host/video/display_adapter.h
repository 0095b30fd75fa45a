// The display adapters the machine can have, each with the display it
// drives.
#ifndef PC_HOST_DISPLAY_ADAPTER_H
#define PC_HOST_DISPLAY_ADAPTER_H

enum class display_adapter {
    mda,          // monochrome display adapter
    hercules,     // Hercules graphics card, monochrome display
    cga,          // colour graphics adapter
    ega,          // EGA with 64 KB on an enhanced colour display
    ega_mono,     // EGA with 256 KB on a monochrome display
    ega_enhanced, // EGA with 256 KB on an enhanced colour display
};

// The adapter drives a monochrome display.
constexpr bool adapter_is_mono(display_adapter a)
{
    return a == display_adapter::mda || a == display_adapter::hercules || a == display_adapter::ega_mono;
}

constexpr bool adapter_is_ega(display_adapter a)
{
    return a == display_adapter::ega || a == display_adapter::ega_mono || a == display_adapter::ega_enhanced;
}

#endif
