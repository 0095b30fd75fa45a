// Starting a program in a child process: its argument and environment
// vectors are made before the fork, so that between the fork and the exec
// the child only sets up its files, session and directory.
#ifndef TESTS_SUPPORT_SPAWN_PROGRAM_H
#define TESTS_SUPPORT_SPAWN_PROGRAM_H

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Strings as a C array ending in a null pointer, as exec takes its argv and
// envp; the array owns its strings.
class c_string_array {
public:
    explicit c_string_array(std::vector<std::string> strings);
    c_string_array(const c_string_array&) = delete;
    c_string_array& operator=(const c_string_array&) = delete;

    char** data() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// The NAME=value entries of the variables.
c_string_array environment_entries(const std::map<std::string, std::string>& variables);

// This process's own environment.
std::map<std::string, std::string> inherited_environment();

// Starts args[0] (a path, or a name looked up on PATH) with args and just
// the variables env in a child made by make_child (fork, or forkpty for a
// terminal of its own). in_child runs in the child first; false from it ends
// the child with status 126, and a program that cannot be run ends it with
// 127. The child's pid, or what make_child returned when it failed.
pid_t spawn_program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                    const std::function<bool()>& in_child = {}, const std::function<pid_t()>& make_child = {});

#endif
