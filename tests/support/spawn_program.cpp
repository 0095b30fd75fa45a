/*
 * Builds argv and envp as null-terminated char* arrays before forking, then in the child runs the
 * caller's setup callback and execs with exactly the given variables. c_string_array keeps the
 * strings and the pointers into them together, so the pointers stay valid until exec.
 */
#include "spawn_program.h"

#include <unistd.h>

c_string_array::c_string_array(std::vector<std::string> strings) : strings_(std::move(strings))
{
    // Pointers are taken only after strings_ holds its final contents and it is never resized
    // afterwards; the trailing nullptr is the terminator exec requires.
    for (std::string& s : strings_)
        pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
}

c_string_array environment_entries(const std::map<std::string, std::string>& variables)
{
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables)
        entries.push_back(name + "=" + value);
    return c_string_array(std::move(entries));
}

std::map<std::string, std::string> inherited_environment()
{
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            variables[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    return variables;
}

pid_t spawn_program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                    const std::function<bool()>& in_child, const std::function<pid_t()>& make_child)
{
    c_string_array argv(args);
    c_string_array envp = environment_entries(env);
    // A make_child such as forkpty replaces fork; a negative result skips the child branch and is
    // returned to the caller as it is.
    const pid_t pid = make_child ? make_child() : fork();
    if (pid == 0) {
        if (in_child && !in_child())
            _exit(126);
        execvpe(argv.data()[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}
