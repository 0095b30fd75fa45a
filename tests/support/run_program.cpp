/*
 * Runs a built program as a child process with its standard streams sent to files in a fresh dump
 * directory, waits for it, and reads back its output and the numbered screen dumps it left there.
 * make_temp_dir records each directory it makes in a function-local static whose destructor
 * removes them all when the test program ends, so a directory outlives the run_result that names
 * it. program_path resolves bare names against the build's bin directory, and run_with_data_limit
 * wraps the viewer in prlimit.
 */
#include "run_program.h"
#include "spawn_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef BIGPRINT_BIN_DIR
#error "BIGPRINT_BIN_DIR must name the directory of the built programs"
#endif

// Plain concatenation with no check that the file exists: "talvo" becomes BIGPRINT_BIN_DIR
// followed by "/talvo".
std::string program_path(const std::string& name) { return std::string(BIGPRINT_BIN_DIR) + "/" + name; }

namespace {
// Removes a tree, giving its owner back the right to enter and change each
// directory on the way (some tests take those rights away).
void remove_tree(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status rather than status, so a link to a directory is removed as a link and its
    // target is never entered. Owner rights are added before listing, since a directory without
    // them could not be read or emptied; errors land in ec and are ignored, so removal goes as far
    // as it can.
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const fs::directory_entry& entry : fs::directory_iterator(path, ec))
            remove_tree(entry.path());
    }
    fs::remove(path, ec);
}

// The directories made for a test program go when it ends.
struct made_directories {
    std::vector<std::string> paths;
    ~made_directories()
    {
        for (const std::string& path : paths)
            remove_tree(path);
    }
};

made_directories& temp_dirs()
{
    // Built on first use; its destructor runs at program exit and removes every directory
    // make_temp_dir handed out.
    static made_directories dirs;
    return dirs;
}
} // namespace

std::string make_temp_dir(const std::string& prefix)
{
    // mkdtemp replaces the six trailing X characters in place, so pattern becomes the real path of
    // the new directory; a failure throws rather than returning an empty path.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    temp_dirs().paths.push_back(pattern);
    return pattern;
}

run_result run_program(const std::string& program, const std::vector<std::string>& args, const std::string& keys,
                       const std::map<std::string, std::string>& env, const std::string& cwd)
{
    run_result result;
    result.dump_dir = make_temp_dir("bigprint-dump");
    const std::string err_file = result.dump_dir + "/stderr.log";
    const std::string out_file = result.dump_dir + "/stdout.log";

    // A small fixed environment instead of the test's own; the loop below assigns by key, so env
    // {"LANG", "C"} replaces C.UTF-8 and new names are added.
    std::map<std::string, std::string> variables = {
        {"PATH", "/usr/bin:/bin"},
        {"LANG", "C.UTF-8"},
        {"BIGPRINT_DISPLAY", "headless"},
        {"BIGPRINT_DUMP", result.dump_dir},
        {"BIGPRINT_KEYS", keys},
    };
    for (const auto& [k, v] : env)
        variables[k] = v;
    // Any name containing a slash is used as it stands; otherwise it is looked up in the bin
    // directory, so "talvo" becomes program_path("talvo") while "/usr/bin/prlimit" is unchanged.
    std::vector<std::string> argv{program.find('/') == std::string::npos ? program_path(program) : program};
    argv.insert(argv.end(), args.begin(), args.end());

    // Runs in the child between fork and exec; returning false when chdir fails makes
    // spawn_program end the child with 126, which then appears as result.status 126.
    const pid_t pid = spawn_program(argv, variables, [&] {
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null_in = open("/dev/null", O_RDONLY);
        dup2(err, 2);
        dup2(out, 1);
        dup2(null_in, 0);
        setsid(); // no controlling terminal: the default display stays headless
        return cwd.empty() || chdir(cwd.c_str()) == 0;
    });
    int status = 0;
    // Waits with no time limit; a child ended by a signal gives status -1.
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    result.error_output = slurp(err_file);
    result.output = slurp(out_file);

    // Dumps are numbered from 1 with four digits, 0001.txt and on; reading stops at the first
    // missing number, and a dump that fails to parse throws with the parser's message.
    for (unsigned n = 1;; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%04u.txt", n);
        const std::string file = result.dump_dir + "/" + name;
        if (!std::filesystem::exists(file))
            break;
        screen_dump d;
        std::string error;
        if (!parse_dump(file, d, error))
            throw std::runtime_error(error);
        result.dumps.push_back(d);
    }
    return result;
}

run_result run_with_data_limit(unsigned mebibytes, const std::string& file, const std::string& keys)
{
    // The limit is passed in bytes: 16 mebibytes gives --data=16777216; the product is unsigned,
    // so it wraps at 4096 mebibytes and above.
    return run_program("/usr/bin/prlimit",
                       {"--data=" + std::to_string(mebibytes * 1048576u), program_path("talvo"), "-V0", file}, keys);
}
