// The viewer's command line and its patched default block on arbitrary
// bytes: it either returns with settings the viewer can run with, or shows
// a message screen and ends with status 0.
//
// Input: a flags byte (bit 0: the next eleven bytes patch the default
// block after its "PARM=" label), the number of key bytes, the key bytes,
// then the arguments separated by NUL bytes.
#include <cstring>
#include <string>

#include "fuzz_machine.h"
#include "talvo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static char start_block[sizeof parm_block];
    static bool saved = false;
    if (!saved) {
        std::memcpy(start_block, parm_block, sizeof parm_block);
        saved = true;
    }
    std::memcpy(parm_block, start_block, sizeof parm_block);

    if (size < 2)
        return 0;
    size_t at = 1;
    if ((data[0] & 1) != 0) {
        const size_t patch = sizeof parm_block - 6; // label and terminator stay
        if (size < at + patch)
            return 0;
        std::memcpy(parm_block + 5, data + at, patch);
        at += patch;
    }
    if (at >= size)
        return 0;
    const size_t key_bytes = data[at] < size - at - 1 ? data[at] : size - at - 1;
    const std::vector<walk_key> keys = walk_of(data + at + 1, key_bytes);
    at += 1 + key_bytes;
    fuzz_arguments arguments("talvo", data + at, size - at);

    fuzz_power_on(adapter_setting::ega, 80, 25, keys);
    try {
        screen_state = screen_state_record{};
        screen_state.text_kind = normal;
        screen_state.font12_enabled = 1;
        screen_state.font16_enabled = 1;
        init_screen();
        apply_zoom();
        file_name = nullptr;
        auto_delay = 0;
        parse_command_line(arguments.argc(), arguments.argv.data());
        if (auto_delay < 500)
            fuzz_fault("delay " + std::to_string(auto_delay) + " ms is below the shortest");
        if (screen_state.zoom_level > 4)
            fuzz_fault("zoom level " + std::to_string(screen_state.zoom_level) + " left unreduced");
        if (file_name != nullptr) {
            bool among = false;
            for (int a = 1; a < arguments.argc(); ++a)
                among = among || file_name == arguments.argv[static_cast<size_t>(a)];
            if (!among)
                fuzz_fault("the file name is none of the arguments");
        }
    } catch (const program_ended& e) {
        if (e.status != exit_success && e.status != exit_failure)
            fuzz_fault("the viewer ended with status " + std::to_string(e.status));
    } catch (const keys_ended&) {
    }
    return 0;
}
