// The desktop's speech service, through libspeechd, loaded with dlopen at
// the first use: a machine without it, or a program that never speaks,
// does not pay for it.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

#include <speech-dispatcher/libspeechd.h>

#include "speech/voice.h"

namespace {

struct speechd_library {
    decltype(&spd_open2) open2 = nullptr;
    decltype(&spd_close) close = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_notification_on) notification_on = nullptr;
    decltype(&spd_set_voice_rate) set_rate = nullptr;

    bool load()
    {
        void* handle = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return false;
        open2 = reinterpret_cast<decltype(open2)>(dlsym(handle, "spd_open2"));
        close = reinterpret_cast<decltype(close)>(dlsym(handle, "spd_close"));
        say = reinterpret_cast<decltype(say)>(dlsym(handle, "spd_say"));
        cancel = reinterpret_cast<decltype(cancel)>(dlsym(handle, "spd_cancel"));
        notification_on = reinterpret_cast<decltype(notification_on)>(dlsym(handle, "spd_set_notification_on"));
        set_rate = reinterpret_cast<decltype(set_rate)>(dlsym(handle, "spd_set_voice_rate"));
        return open2 && close && say && cancel && notification_on && set_rate;
    }
};

// The message being read, as the service reports it from its own thread.
std::atomic<int> current_message{-1};
std::atomic<bool> reading{false};

void message_ended(size_t message, size_t, SPDNotificationType)
{
    if (static_cast<int>(message) == current_message.load())
        reading = false;
}

// The service's rate is -100 to 100 around the voice's own; its usual
// voices read about 180 words a minute at 0, and twice or half as fast at
// the ends.
int service_rate(uint16_t words_a_minute)
{
    const int normal = 180;
    int r = words_a_minute >= normal ? (words_a_minute - normal) * 100 / normal
                                     : (words_a_minute - normal) * 100 / (normal / 2);
    return r < -100 ? -100 : r > 100 ? 100 : r;
}

class speechd_voice final : public voice {
public:
    speechd_voice(const speechd_library& lib, SPDConnection* connection) : lib_(lib), connection_(connection) {}
    ~speechd_voice() override
    {
        lib_.cancel(connection_);
        lib_.close(connection_);
    }

    void speak(const std::string& text) override
    {
        lib_.cancel(connection_);
        current_message = -1; // the end of the message cut off is no longer ours
        reading = true;
        const int message = lib_.say(connection_, SPD_TEXT, text.c_str());
        if (message < 0)
            reading = false;
        current_message = message;
    }

    void stop() override
    {
        lib_.cancel(connection_);
        reading = false;
    }

    bool speaking() override { return reading; }

private:
    speechd_library lib_;
    SPDConnection* connection_;
};

} // namespace

std::unique_ptr<voice> open_speech_service_voice(uint16_t rate)
{
    static speechd_library lib;
    static const bool loaded = lib.load();
    if (!loaded)
        return nullptr;
    char* error = nullptr;
    // The service is started when it is installed and not running, as the
    // desktop's own readers do.
    SPDConnection* connection = lib.open2("bigprint", "screen", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    std::free(error);
    if (connection == nullptr)
        return nullptr;
    connection->callback_end = message_ended;
    connection->callback_cancel = message_ended;
    lib.notification_on(connection, SPD_END);
    lib.notification_on(connection, SPD_CANCEL);
    if (rate != 0)
        lib.set_rate(connection, service_rate(rate));
    return std::make_unique<speechd_voice>(lib, connection);
}

std::unique_ptr<voice> open_system_voice(uint16_t rate)
{
    if (auto v = open_speech_service_voice(rate))
        return v;
    return open_espeak_voice(rate);
}
