// A fake brick behind a pseudo-terminal pair: socat makes the pair, the fake brick program sits
// on one end, the link under test opens the other. Everything is stopped when the pair goes.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/texte.h"

namespace lumor::test {

class FakeBrickPair {
  public:
    // Starts socat and the fake brick with the given options (see tests/nxt/attrappe).
    explicit FakeBrickPair(const QStringList& brickOptions = {}) {
        socat_.start("socat", {"-d", "pty,raw,echo=0,link=" + dir_.filePath("nxt"),
                               "pty,raw,echo=0,link=" + dir_.filePath("brick")});
        socat_.waitForStarted(5000);
        for (int i = 0; i < 250 && !(exists("nxt") && exists("brick")); ++i) QThread::msleep(20);
        QStringList args{dir_.filePath("brick"), "--log", dir_.filePath("log")};
        args << brickOptions;
        brick_.start(LUMOR_FAKE_BRICK, args);
        brick_.waitForStarted(5000);
        QThread::msleep(100);  // the brick has opened its end
    }
    ~FakeBrickPair() {
        for (QProcess* p : {&brick_, &socat_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
    FakeBrickPair(const FakeBrickPair&) = delete;
    FakeBrickPair& operator=(const FakeBrickPair&) = delete;

    bool ready() const { return exists("nxt") && brick_.state() == QProcess::Running; }
    std::string device() const { return dir_.filePath("nxt").toStdString(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    // The device disappears: socat ends and takes both ends with it.
    void vanish() {
        socat_.kill();
        socat_.waitForFinished(5000);
    }

    // The telegrams the brick received, each as hexadecimal bytes.
    std::vector<std::string> telegrams() const {
        QFile log(dir_.filePath("log"));
        if (!log.open(QIODevice::ReadOnly)) return {};
        std::vector<std::string> lines;
        for (const QByteArray& line : log.readAll().split('\n'))
            if (!line.isEmpty()) lines.push_back(line.toStdString());
        return lines;
    }
    void clearLog() const { QFile::remove(dir_.filePath("log")); }

  private:
    bool exists(const char* name) const {
        return std::filesystem::exists(dir_.filePath(name).toStdString());
    }
    QTemporaryDir dir_;
    QProcess socat_;
    QProcess brick_;
};

}  // namespace lumor::test
