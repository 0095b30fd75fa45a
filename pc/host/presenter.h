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
    // The program works without waiting (busy.h): about once a frame, put
    // the keys that have arrived into the buffer and act on signals and the
    // display's own events; with show, also show the display as it stands.
    // A display that shows nothing to a person has nothing to do.
    virtual void busy(bool show) { (void)show; }
    // The speaker starts or stops sounding.
    virtual void tone(bool on, uint16_t hertz) = 0;
    // The process ends with this status.
    virtual void finish(int status) = 0;
};

// What a notch of the mouse wheel gives the program: per_notch keys, down
// (the wheel turned towards the reader) or up; a key of 0 gives nothing.
// The viewer's, the default (presenter.cpp): three lines a notch, as Down
// and Up. The lister's comes with its start-up (lister_wheel.cpp).
struct wheel_keys {
    uint16_t down; // BIOS key word
    uint16_t up;
    int per_notch;
};
extern const wheel_keys program_wheel;

// The keys of one notch of the wheel, in order.
template <typename Add>
void wheel_notch(bool down, Add add)
{
    const uint16_t key = down ? program_wheel.down : program_wheel.up;
    for (int i = 0; key != 0 && i < program_wheel.per_notch; ++i)
        add(key);
}

presenter& current_presenter();
bool presenter_chosen(); // a presenter has been set
void set_presenter(std::unique_ptr<presenter> p);

#endif
