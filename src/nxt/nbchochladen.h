// Uploading the four motion programs to the brick with the NXC compiler: each program is
// compiled and downloaded by its own run of nbc, one after the other, without blocking the
// caller; each run is limited in time, and what nbc says about a failure is kept.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace lumor {

struct NbcOutcome {
    std::string program;  // "NXT/vorwaerts.nxc"
    bool ok = false;
    std::string message;  // nbc's own words about a failure
};

// The programs, relative to the program folder, in the order they are uploaded.
const std::vector<std::string>& motionPrograms();

// The compiler: program folder + "nbc/nbc" when it is there, else "nbc" from the PATH.
std::string nbcCommand(const std::string& programFolder);

// What nbc reported about a failure, from its output: its error lines, else its last status line.
std::string nbcFailureText(const std::string& output);

// One line for the user: all uploaded, or every failure with nbc's words.
std::string uploadReport(const std::vector<NbcOutcome>& outcomes);

class NbcUpload {
  public:
    NbcUpload();
    ~NbcUpload();

    // A run that takes longer is ended: nbc waits for a brick that never answers.
    int timeLimitMs = 30000;

    // Starts the uploads and returns at once; done is called with the outcomes once all four
    // ran. Nothing happens while an upload is going on.
    void start(const std::string& programFolder,
               std::function<void(const std::vector<NbcOutcome>&)> done);
    bool running() const { return running_; }

  private:
    void next();

    std::unique_ptr<QProcess> process_;
    std::string folder_;
    std::size_t index_ = 0;
    bool running_ = false;
    std::vector<NbcOutcome> outcomes_;
    std::function<void(const std::vector<NbcOutcome>&)> done_;
};

}  // namespace lumor
