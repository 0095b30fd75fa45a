// The I/O bus: every port access costs a bus cycle and goes to the device
// that decodes the port; nothing answers a read of an empty port but the
// floating bus (FFh).
#include "video/cga.h"
#include "board/clock.h"
#include "video/ega.h"
#include "video/mono_adapter.h"
#include "pc.h"

uint8_t pc_port_in(uint16_t port)
{
    clock_advance_ns(PORT_ACCESS_NS);
    uint8_t value = 0xFF;
    if (mono_adapter_port_in(port, &value) || cga_port_in(port, &value) || ega_port_in(port, &value))
        return value;
    return 0xFF;
}

void pc_port_out(uint16_t port, uint8_t value)
{
    clock_advance_ns(PORT_ACCESS_NS);
    if (!mono_adapter_port_out(port, value) && !cga_port_out(port, value))
        ega_port_out(port, value);
}

void pc_port_out_word(uint16_t port, uint16_t value)
{
    pc_port_out(port, static_cast<uint8_t>(value & 0xFF));
    pc_port_out(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}
