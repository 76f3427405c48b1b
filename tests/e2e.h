// Running the built tool in a temporary folder, as a user would.
#ifndef TILECUT_TEST_E2E_H
#define TILECUT_TEST_E2E_H

#include <map>
#include <string>
#include <vector>

#include "testfiles.h"

struct RunResult {
    int status = -1;  // exit status, or -1 when the process did not exit
    int signal = 0;   // the signal that ended the process, if one did
    std::string out;
    std::string err;
};

struct RunOptions {
    std::vector<std::string> command;  // what runs the tool; empty for the built binary
    bool no_argv0 = false;    // start the tool with an empty argument vector
    bool fsize_zero = false;  // every write to a file fails with EFBIG
    int umask = 022;
    int interrupt = 0;              // a signal to send the run, or 0
    int interrupt_after_us = 0;     // when, after the start
    bool interrupt_on_temp = false; // or once a temporary file shows in the folder
    std::vector<int> ignored;       // signals the tool starts with ignored (as under nohup)
};

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The signals that end the tool by default and that it answers by
// removing its temporary files.
std::vector<int> interrupt_signals();

// Runs the tool with args in dir.
RunResult run_tool(const std::string &dir, const std::vector<std::string> &args,
                   const RunOptions &opt = RunOptions());

// Every entry of a folder tree and what it holds: a file's mode and bytes,
// a link's target, or that it is a folder.
std::map<std::string, std::string> snapshot(const std::string &dir);

#endif
