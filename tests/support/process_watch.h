// A program run as a separate process and watched from outside: started on
// a terminal of its own (a pseudo-terminal the test holds) or with pipes,
// its end waited for with a time limit, its processor time read from /proc.
#ifndef TESTS_SUPPORT_PROCESS_WATCH_H
#define TESTS_SUPPORT_PROCESS_WATCH_H

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

struct watched_process {
    pid_t pid = -1;
    int terminal = -1;      // the pseudo-terminal's master side; -1 without one
    std::string output;     // what the program wrote to its terminal so far
    std::string error_file; // where its standard error goes when started without a terminal

    watched_process() = default;
    watched_process(const watched_process&) = delete;
    watched_process& operator=(const watched_process&) = delete;
    ~watched_process(); // a program still running is killed

    // Reads what the terminal shows until it has been quiet for quiet, at
    // most limit; true when anything was read.
    bool settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(300),
                std::chrono::milliseconds limit = std::chrono::seconds(10));
    void hang_up(); // the terminal's other side closes, as when a terminal window goes

    // Waits for the end; true with the status as a shell gives it (128 + the
    // signal for a signal's end) when it ended within limit.
    bool ended_within(std::chrono::milliseconds limit, int& status);
    // Processor time used so far, user and system, in milliseconds.
    long cpu_ms() const;
    // What it wrote to standard error, when started without a terminal.
    std::string errors() const;
};

struct start_options {
    std::map<std::string, std::string> env; // added to a small fixed environment (PATH, LANG, TERM)
    std::vector<int> blocked_signals;       // blocked when the program starts, as a parent may leave them
    std::string cwd;                        // where it runs; empty: here
    std::vector<int> closed_streams;        // standard streams closed when it starts (2 for 2>&-)
    unsigned short columns = 100, rows = 30;
};

// Starts program (a path, or a name in the build's bin directory) with args
// in a new session on a fresh pseudo-terminal.
void start_on_terminal(watched_process& p, const std::string& program, const std::vector<std::string>& args,
                       const start_options& options = {});

// Starts program with args in a new session without a terminal: standard
// input from /dev/null, standard output discarded, standard error into
// error_file (in a fresh temporary directory).
void start_detached(watched_process& p, const std::string& program, const std::vector<std::string>& args,
                    const start_options& options = {});

// Processor time of any process, user and system, in milliseconds; -1 when
// it is gone.
long process_cpu_ms(pid_t pid);

#endif
