// The lister's command line on arbitrary bytes: it either returns with
// settings the scan and the listing can use, or shows its help pages or its
// error screen and ends with status 0.
//
// Input: the number of key bytes (for the help pages and the error
// screen), the key bytes, then the arguments separated by NUL bytes.
#include <cstring>
#include <string>

#include "fuzz_machine.h"
#include "mexa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t key_bytes = data[0] < size - 1 ? data[0] : size - 1;
    const std::vector<walk_key> keys = walk_of(data + 1, key_bytes);
    fuzz_arguments arguments("mexa", data + 1 + key_bytes, size - 1 - key_bytes);

    fuzz_power_on(adapter_setting::ega, 80, 25, keys);
    try {
        screen_state = screen_state_record{};
        screen_state.text_kind = normal;
        screen_state.font12_enabled = 1;
        screen_state.font16_enabled = 1;
        init_screen();
        apply_zoom();
        parse_command_line(arguments.argc(), arguments.argv.data());
        if (std::memchr(file_pattern, 0, sizeof file_pattern) == nullptr)
            fuzz_fault("the pattern has no end");
        if (sort_key_count > SORT_KEY_SLOTS)
            fuzz_fault("sort keys past their slots: " + std::to_string(sort_key_count));
        for (uint16_t i = 0; i < sort_key_count; ++i) {
            const int key = sort_keys[i] < 0 ? -sort_keys[i] : sort_keys[i];
            if (key != field_ext && key != field_name && key != field_size && key != field_time && key != field_date)
                fuzz_fault("sort key " + std::to_string(sort_keys[i]) + " names no field");
        }
        if ((display_flags & ~31u) != 0)
            fuzz_fault("display flags " + std::to_string(display_flags));
        if (screen_state.zoom_level > 4)
            fuzz_fault("zoom level " + std::to_string(screen_state.zoom_level) + " left unreduced");
    } catch (const program_ended& e) {
        if (e.status != exit_success && e.status != exit_failure)
            fuzz_fault("the lister ended with status " + std::to_string(e.status));
    } catch (const keys_ended&) {
    }
    return 0;
}
