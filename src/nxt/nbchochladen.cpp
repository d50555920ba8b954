/*
 * Compiles the four motion programs one after another with the external nbc tool, each in its own
 * QProcess driven by Qt signals rather than by waiting. start resets the state and calls next;
 * next either reports all outcomes through done or launches the next process with a time limit,
 * and that process's signal handlers record exactly one outcome and schedule next again through a
 * zero-delay timer. index_, outcomes_ and running_ are shared by these steps, and process_ owns
 * the one process at a time. uploadReport and nbcFailureText turn the outcomes and the tool's
 * merged output into the message shown.
 */
#include "nxt/nbchochladen.h"

#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "core/textdatei.h"
#include "core/texte.h"

namespace lumor {

const std::vector<std::string>& motionPrograms() {
    static const std::vector<std::string> programs = {"NXT/vorwaerts.nxc", "NXT/rueckwaerts.nxc",
                                                      "NXT/rechts.nxc", "NXT/links.nxc"};
    return programs;
}

// An nbc executable in the program folder's "nbc" subfolder takes precedence; otherwise the bare
// name is handed to QProcess to find.
std::string nbcCommand(const std::string& programFolder) {
    const std::filesystem::path local = resolvePath(joinStoredName(programFolder, "nbc/nbc"));
    std::error_code error;
    if (std::filesystem::is_regular_file(local, error)) return local.string();
    return "nbc";
}

// Every error line counts, joined by "; "; without any, the last non-empty line is the text, with
// a "# Status:" prefix removed, e.g. "# Status:  Done" gives "Done".
std::string nbcFailureText(const std::string& output) {
    std::string errors;
    std::string lastStatus;
    for (const std::string& line : splitLines(output)) {
        const std::string text(trim(line));
        if (text.empty()) continue;
        if (startsWith(text, "# Error") || startsWith(text, "Error")) {
            if (!errors.empty()) errors += "; ";
            errors += text;
        } else if (startsWith(text, "# Status:")) {
            lastStatus = std::string(trim(text.substr(9)));
        } else {
            lastStatus = text;
        }
    }
    return errors.empty() ? lastStatus : errors;
}

// Failed programs are joined as "program: message" with " | "; when none failed the success text
// is returned.
std::string uploadReport(const std::vector<NbcOutcome>& outcomes) {
    std::string failures;
    for (const NbcOutcome& o : outcomes) {
        if (o.ok) continue;
        if (!failures.empty()) failures += " | ";
        failures += o.program + ": " + o.message;
    }
    if (failures.empty()) return "NBC-Programme hochgeladen";
    return "+++ nbc: " + failures;
}

NbcUpload::NbcUpload() = default;

NbcUpload::~NbcUpload() {
    // A running process is disconnected before it is killed so that its finished signal cannot
    // call into an object being destroyed; the wait is bounded to 2 s.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->disconnect();
        process_->kill();
        process_->waitForFinished(2000);
    }
}

void NbcUpload::start(const std::string& programFolder,
                      std::function<void(const std::vector<NbcOutcome>&)> done) {
    // A start during a running upload is ignored, and its done callback is dropped.
    if (running_) return;
    running_ = true;
    folder_ = programFolder;
    index_ = 0;
    outcomes_.clear();
    done_ = std::move(done);
    next();
}

void NbcUpload::next() {
    // After the fourth program the process is released and done receives the outcomes in program
    // order.
    if (index_ >= motionPrograms().size()) {
        running_ = false;
        process_.reset();
        if (done_) done_(outcomes_);
        return;
    }
    const std::string program = motionPrograms()[index_];
    // Assigning here destroys the previous program's process, which is why next is reached only
    // through the zero-delay timer and never from inside that process's handler.
    process_ = std::make_unique<QProcess>();
    QProcess* p = process_.get();
    p->setProcessChannelMode(QProcess::MergedChannels);
    const std::filesystem::path nbcFolder = resolvePath(joinStoredName(folder_, "nbc"));
    std::error_code error;
    // The tool runs in the "nbc" folder when it exists, else in the program folder.
    p->setWorkingDirectory(QString::fromStdString(std::filesystem::is_directory(nbcFolder, error)
                                                      ? nbcFolder.string()
                                                      : resolvePath(folder_).string()));
    const std::string source = resolvePath(joinStoredName(folder_, program)).string();

    // Parented to the process, the timer is destroyed with it; on timeout it kills the process,
    // which then finishes with a crash exit status.
    auto timer = new QTimer(p);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, p, [p] { p->kill(); });
    // Shared by both handlers so that each program gets exactly one outcome and index_ advances
    // once.
    const auto reported = std::make_shared<bool>(false);
    const auto finish = [this, reported, program](bool ok, std::string message) {
        if (*reported) return;  // a failed start also ends in finished
        *reported = true;
        outcomes_.push_back({program, ok, std::move(message)});
        ++index_;
        // Go on after the process object has finished its own signal handling.
        QTimer::singleShot(0, [this] { next(); });
    };
    QObject::connect(
        p, &QProcess::finished, p, [this, p, timer, finish](int code, QProcess::ExitStatus status) {
            timer->stop();
            const std::string output = p->readAll().toStdString();
            if (status == QProcess::NormalExit && code == 0) {
                finish(true, {});
            } else if (status != QProcess::NormalExit) {
                finish(false, "nbc nach " + std::to_string(timeLimitMs / 1000) + " s abgebrochen");
            } else {
                std::string text = nbcFailureText(output);
                if (text.empty()) text = "Fehler";
                finish(false, text + " (Ende " + std::to_string(code) + ")");
            }
        });
    // Only a failed start is reported here; for the other errors the finished handler reports.
    QObject::connect(p, &QProcess::errorOccurred, p, [p, finish](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            finish(false,
                   "nbc l\xE4sst sich nicht starten: " + p->errorString().toLatin1().toStdString());
    });
    // The timer is started before the process so that the limit also covers the start.
    timer->start(timeLimitMs);
    p->start(QString::fromStdString(nbcCommand(folder_)),
             {QString::fromStdString(source), "-S=usb", "-d"});
}

}  // namespace lumor
