// A presenter shows the emulated display to a person (or to the tests) and
// brings the keys, the time and the speaker to the emulated PC. The machine
// knows presenters only through this interface; they are made in
// presenters/presenters.h.
#ifndef PC_HOST_PRESENTER_H
#define PC_HOST_PRESENTER_H

#include <cstdint>
#include <memory>

class presenter {
public:
    virtual ~presenter() = default;
    // Bring the output up to date with the emulated display. Called before
    // every wait for a key and every delay; the presenter may also update
    // on its own at frame rate, never on every store.
    virtual void present() = 0;
    // Keys reach the emulated PC as the keyboard's do: each one typed goes
    // into the BIOS type-ahead buffer (keyboard_bios_push) when it arrives,
    // which holds 15 and drops the rest with a beep. No presenter holds keys
    // of its own beside it.
    // Block until a key has come into the buffer.
    virtual void wait_key() = 0;
    // Put the keys that have arrived into the buffer, without blocking.
    virtual void poll_keys() = 0;
    // The program waits; the machine clock moves on by the same time.
    virtual void delay(uint16_t milliseconds) = 0;
    // The speaker starts or stops sounding.
    virtual void tone(bool on, uint16_t hertz) = 0;
    // The process ends with this status.
    virtual void finish(int status) = 0;
};

// Lines the text moves for each notch of the mouse wheel: the presenters
// give each notch as this many Down (or Up) keys.
constexpr int WHEEL_LINES = 3;

presenter& current_presenter();
void set_presenter(std::unique_ptr<presenter> p);

#endif
