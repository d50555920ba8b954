// A fake NXT brick for the link tests: reads direct-command telegrams from a serial device (one
// end of a pseudo-terminal pair) and answers them as a brick would, or misbehaves on purpose.
//
//   nxtattrappe DEVICE [--log FILE] [--mode normal|still|garbage|short|half] [--after N]
//               [--raw FILE] [--battery MV] [--status S]
//
// --log    appends every telegram received (the bytes after the length prefix) as a line of
//          two-digit hexadecimal bytes
// --mode   how to answer once N telegrams (--after, default 0) were answered normally:
//          still never answers, garbage answers bytes that are no reply, short announces a
//          longer reply than it sends, half sends the first three bytes of a reply and stops
// --raw    the raw sensor values getinputvalues answers, one "port value" a line, used in order
//          for their port; afterwards, and for ports without values, 500
// --status the status byte of every reply (decimal), 0 by default
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

bool readAll(int fd, std::uint8_t* into, std::size_t count) {
    while (count > 0) {
        const ssize_t got = read(fd, into, count);
        if (got <= 0) return false;
        into += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

void writeAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

void put16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

struct Brick {
    int battery = 7480;
    int status = 0;
    std::array<std::deque<int>, 4> raw;
    std::array<std::array<std::uint8_t, 2>, 4> inputModes{};  // type, mode
    std::array<Bytes, 3> outputs{Bytes(10, 0), Bytes(10, 0), Bytes(10, 0)};

    Bytes answer(const Bytes& t) {
        const std::uint8_t op = t.size() > 1 ? t[1] : 0;
        const int port = t.size() > 2 ? t[2] : 0;
        Bytes r{0x02, op, static_cast<std::uint8_t>(status)};
        switch (op) {
            case 0x04:  // setoutputstate: remember for getoutputstate
                for (int p = 0; p < 3; ++p)
                    if (port == 0xFF || port == p)
                        outputs[static_cast<std::size_t>(p)].assign(t.begin() + 3, t.end());
                break;
            case 0x05:
                if (port < 4) inputModes[static_cast<std::size_t>(port)] = {t[3], t[4]};
                break;
            case 0x06: {
                const Bytes& o = outputs[static_cast<std::size_t>(port < 3 ? port : 0)];
                r.push_back(static_cast<std::uint8_t>(port));
                r.insert(r.end(), o.begin(), o.begin() + 5);
                const std::uint32_t limit =
                    o[5] | (o[6] << 8) | (o[7] << 16) | (static_cast<std::uint32_t>(o[8]) << 24);
                put32(r, limit);
                put32(r, limit + 2);
                put32(r, limit + 1);
                put32(r, 0xFFFFFFF6u);  // -10
                break;
            }
            case 0x07: {
                const std::size_t p = port < 4 ? static_cast<std::size_t>(port) : 0;
                int value = 500;
                if (!raw[p].empty()) {
                    value = raw[p].front();
                    raw[p].pop_front();
                }
                r.push_back(static_cast<std::uint8_t>(port));
                r.push_back(1);
                r.push_back(0);
                r.push_back(inputModes[p][0]);
                r.push_back(inputModes[p][1]);
                put16(r, value);
                put16(r, value / 2);
                put16(r, -3);
                put16(r, 0);
                break;
            }
            case 0x0B:
                put16(r, battery);
                break;
            case 0x0E:
                r.push_back(0);
                break;
            case 0x10:
                r.push_back(16);
                for (int i = 0; i < 16; ++i) r.push_back(static_cast<std::uint8_t>(i));
                break;
            case 0x11: {
                const char name[] = "lauf.rxe";
                for (std::size_t i = 0; i < 20; ++i)
                    r.push_back(i < std::strlen(name) ? static_cast<std::uint8_t>(name[i]) : 0);
                break;
            }
            case 0x13:
                r.push_back(t.size() > 3 ? t[3] : 0);
                r.push_back(0);
                for (int i = 0; i < 59; ++i) r.push_back(0);
                break;
            default:
                break;
        }
        return r;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nxtattrappe DEVICE [options]\n");
        return 2;
    }
    std::string logName, mode = "normal";
    int after = 0;
    Brick brick;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--log")
            logName = value;
        else if (option == "--mode")
            mode = value;
        else if (option == "--after")
            after = std::atoi(value.c_str());
        else if (option == "--battery")
            brick.battery = std::atoi(value.c_str());
        else if (option == "--status")
            brick.status = std::atoi(value.c_str());
        else if (option == "--raw") {
            std::ifstream in(value);
            int port = 0, raw = 0;
            while (in >> port >> raw)
                if (port >= 0 && port < 4) brick.raw[static_cast<std::size_t>(port)].push_back(raw);
        }
    }
    const int fd = open(argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    int answered = 0;
    for (;;) {
        std::uint8_t prefix[2];
        if (!readAll(fd, prefix, 2)) return 0;
        const std::size_t length = prefix[0] | (prefix[1] << 8);
        Bytes telegram(length);
        if (!readAll(fd, telegram.data(), length)) return 0;
        if (!logName.empty()) {
            if (FILE* log = std::fopen(logName.c_str(), "a")) {
                for (std::size_t i = 0; i < telegram.size(); ++i)
                    std::fprintf(log, i ? " %02x" : "%02x", telegram[i]);
                std::fprintf(log, "\n");
                std::fclose(log);
            }
        }
        Bytes reply = brick.answer(telegram);
        Bytes framed;
        put16(framed, static_cast<int>(reply.size()));
        framed.insert(framed.end(), reply.begin(), reply.end());
        if (answered++ < after || mode == "normal") {
            writeAll(fd, framed);
        } else if (mode == "garbage") {
            writeAll(fd, Bytes{0x05, 0x00, 'H', 'a', 'l', 'l', 'o'});
        } else if (mode == "short") {
            framed.resize(framed.size() - 2);
            writeAll(fd, framed);
        } else if (mode == "half") {
            framed.resize(3);
            writeAll(fd, framed);
        }
        // "still": nothing at all
    }
}
