// Runs a built program on the headless display and collects its screens.
#ifndef TESTS_SUPPORT_RUN_PROGRAM_H
#define TESTS_SUPPORT_RUN_PROGRAM_H

#include <map>
#include <string>
#include <vector>

#include "screen_reader.h"

struct run_result {
    int status = -1;               // exit status, or -1 when killed by a signal
    std::string output;            // what it wrote to standard output
    std::string error_output;      // what it wrote to standard error
    std::vector<screen_dump> dumps; // 0001.txt, 0002.txt, ... in order
    std::string dump_dir;

    const screen_dump& last() const { return dumps.back(); }
};

std::string program_path(const std::string& name); // build/bin/<name>

// Runs program with the arguments; keys is the BIGPRINT_KEYS script; env
// adds or overrides variables (BIGPRINT_ADAPTER and so on); cwd, when not
// empty, is the directory it runs in.
run_result run_program(const std::string& program, const std::vector<std::string>& args, const std::string& keys,
                       const std::map<std::string, std::string>& env = {}, const std::string& cwd = {});

// The viewer with its data segment held to mebibytes (prlimit), for files
// larger than the memory it may take; -V0.
run_result run_with_data_limit(unsigned mebibytes, const std::string& file, const std::string& keys);

// The sanitizers map memory of their own beyond any lowered data limit, so
// the runs above are skipped in the sanitizer build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// A fresh directory under the test's temporary area, removed with all it
// holds when the test program ends.
std::string make_temp_dir(const std::string& prefix);

#endif
