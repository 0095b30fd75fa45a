// espeak-ng, straight to the sound device or into memory, loaded with
// dlopen at the first use.
#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include <espeak-ng/speak_lib.h>

#include "speech/voice.h"

namespace {

// Entry points of the library, each null until load finds its symbol.
struct espeak_library {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) set_callback = nullptr;
    decltype(&espeak_SetParameter) set_parameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_Cancel) cancel = nullptr;
    decltype(&espeak_Terminate) terminate = nullptr;

    bool load()
    {
        // RTLD_NOW makes a library with unresolved symbols fail here rather than at a later call;
        // the handle is never closed, so the pointers below stay valid for the rest of the
        // process.
        void* handle = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return false;
        initialize = reinterpret_cast<decltype(initialize)>(dlsym(handle, "espeak_Initialize"));
        set_callback = reinterpret_cast<decltype(set_callback)>(dlsym(handle, "espeak_SetSynthCallback"));
        set_parameter = reinterpret_cast<decltype(set_parameter)>(dlsym(handle, "espeak_SetParameter"));
        synth = reinterpret_cast<decltype(synth)>(dlsym(handle, "espeak_Synth"));
        cancel = reinterpret_cast<decltype(cancel)>(dlsym(handle, "espeak_Cancel"));
        terminate = reinterpret_cast<decltype(terminate)>(dlsym(handle, "espeak_Terminate"));
        // Succeeds only with all six symbols found; on a partial result library() still hands out
        // the empty set.
        return initialize && set_callback && set_parameter && synth && cancel && terminate;
    }
};

// The load runs once, at the first call; after a failure every caller gets an instance whose
// pointers are all null, which callers test through initialize.
espeak_library& library()
{
    static espeak_library lib;
    static const bool loaded = lib.load();
    static espeak_library none;
    return loaded ? lib : none;
}

// espeak-ng has one engine a process, set up for playing or for memory.
enum class engine_use { none, playing, memory };
// Guarded by engine_lock; once playing or memory, it never returns to none, so a process that has
// played cannot collect samples and one that collects cannot play.
engine_use engine = engine_use::none;
std::mutex engine_lock;

// --- Playing -------------------------------------------------------------------

// The message being played; the library reports its end from its own thread.
std::atomic<unsigned> current_message{0};
std::atomic<bool> playing{false};

// Called from the library's thread with events ending in a LIST_TERMINATED entry; only the end of
// the message last started clears playing.
int playing_events(short*, int, espeak_EVENT* events)
{
    for (espeak_EVENT* e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_MSG_TERMINATED && e->unique_identifier == current_message.load())
            playing = false;
    }
    return 0;
}

class espeak_voice final : public voice {
public:
    void speak(const std::string& text) override
    {
        espeak_library& lib = library();
        // The message still sounding is cut off before the new one starts.
        lib.cancel();
        current_message = 0; // the end of the message cut off is no longer ours
        playing = true;
        unsigned message = 0;
        // The length counts the terminating null; the identifier the library gives back is what
        // playing_events matches.
        if (lib.synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, &message, nullptr) !=
            EE_OK) {
            playing = false;
            return;
        }
        current_message = message;
    }

    void stop() override
    {
        library().cancel();
        playing = false;
    }

    bool speaking() override { return playing; }
};

// --- Into memory -----------------------------------------------------------------

std::vector<int16_t>* collected = nullptr;

// Ignores calls with no samples, and any call outside espeak_samples, where collected is null.
int collect_samples(short* samples, int count, espeak_EVENT*)
{
    if (samples != nullptr && collected != nullptr)
        collected->insert(collected->end(), samples, samples + count);
    return 0;
}

} // namespace

// Null without the library, when the engine is already set up for memory, or when initialize
// reports no sound device; the rate is set on the one engine, so it also holds for voices opened
// before.
std::unique_ptr<voice> open_espeak_voice(uint16_t rate)
{
    std::lock_guard<std::mutex> hold(engine_lock);
    espeak_library& lib = library();
    if (lib.initialize == nullptr || engine == engine_use::memory)
        return nullptr;
    if (engine == engine_use::none) {
        // No sound device: the library says so here.
        if (lib.initialize(AUDIO_OUTPUT_PLAYBACK, 0, nullptr, 0) <= 0)
            return nullptr;
        lib.set_callback(playing_events);
        engine = engine_use::playing;
    }
    if (rate != 0)
        lib.set_parameter(espeakRATE, rate, 0);
    return std::make_unique<espeak_voice>();
}

bool espeak_samples(const std::string& text, uint16_t rate, std::vector<int16_t>& samples, int& sample_rate)
{
    std::lock_guard<std::mutex> hold(engine_lock);
    espeak_library& lib = library();
    if (lib.initialize == nullptr || engine == engine_use::playing)
        return false;
    // The sample rate initialize returned at setup, reported by every later call.
    static int rate_of_samples = 0;
    if (engine == engine_use::none) {
        rate_of_samples = lib.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (rate_of_samples <= 0)
            return false;
        lib.set_callback(collect_samples);
        engine = engine_use::memory;
    }
    if (rate != 0)
        lib.set_parameter(espeakRATE, rate, 0);
    samples.clear();
    // Points at the caller's vector only while synth runs; in synchronous mode synth returns after
    // the last samples reached collect_samples, so the vector is complete when it is reset.
    collected = &samples;
    const espeak_ERROR result =
        lib.synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    collected = nullptr;
    sample_rate = rate_of_samples;
    return result == EE_OK;
}
