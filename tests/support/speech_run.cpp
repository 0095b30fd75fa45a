// Kept apart from the recording voice: it needs the program linked in.
#include <filesystem>
#include <stdexcept>

#include "bigprint.h"
#include "machine.h"
#include "pc.h"
#include "presenters/presenters.h"
#include "speech/speech.h"
#include "spawn_program.h"
#include "speech_support.h"

namespace {

// The program's end, thrown back to the test.
struct program_ended {
    // The status given to finish, carried out of program_entry by the exception.
    int status;
};

// The headless display, but the program's end unwinds to the test.
class returning_presenter final : public presenter {
public:
    explicit returning_presenter(std::unique_ptr<presenter> inner) : inner_(std::move(inner)) {}
    void present() override { inner_->present(); }
    void wait_key() override { inner_->wait_key(); }
    void poll_keys() override { inner_->poll_keys(); }
    void delay(uint16_t milliseconds) override { inner_->delay(milliseconds); }
    void tone(bool on, uint16_t hertz) override { inner_->tone(on, hertz); }
    // The wrapped display's finish runs first; the throw then unwinds program_entry back to
    // run_speaking, where program_ended is caught.
    void finish(int status) override
    {
        inner_->finish(status);
        throw program_ended{status};
    }

private:
    std::unique_ptr<presenter> inner_;
};

} // namespace

int run_speaking(const std::vector<std::string>& args, const std::string& keys, voice_log& log,
                 const std::map<std::string, std::string>& env, const std::string& cwd, bool no_voice)
{
    host_settings settings = default_settings();
    settings.display = display_setting::headless;
    std::string error;
    // The keys argument overrides any BIGPRINT_KEYS in env; each variable then goes through
    // parse_setting as the environment would, and the first one rejected throws with its message.
    std::map<std::string, std::string> variables = env;
    variables["BIGPRINT_KEYS"] = keys;
    for (const auto& [name, value] : variables) {
        if (!parse_setting(name.c_str(), value.c_str(), settings, error))
            throw std::runtime_error(error);
    }
    auto display = make_headless_presenter(settings, error);
    if (!display)
        throw std::runtime_error(error);
    set_presenter(std::make_unique<returning_presenter>(std::move(display)));
    machine_reset(settings);
    screen_state = screen_state_record{};
    // The factory ignores its uint16_t argument; with no_voice it returns nullptr, as on a machine
    // without a voice, and otherwise a voice that writes into log.
    speech_power_on(settings, [&log, no_voice](uint16_t) -> std::unique_ptr<voice> {
        if (no_voice)
            return nullptr;
        return std::make_unique<recording_voice>(log);
    });

    // The working directory belongs to the whole test process, so it is changed only around
    // program_entry and then set back.
    const std::filesystem::path before = std::filesystem::current_path();
    if (!cwd.empty())
        std::filesystem::current_path(cwd);
    c_string_array argv(args);
    // Stays -1 if program_entry returns without finish being called.
    int status = -1;
    try {
        program_entry(static_cast<int>(args.size()), argv.data());
    } catch (const program_ended& end) {
        status = end.status;
    }
    if (!cwd.empty())
        std::filesystem::current_path(before);
    return status;
}
