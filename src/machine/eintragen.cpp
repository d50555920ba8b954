#include "machine/eintragen.h"

#include <algorithm>

namespace lumor {

std::vector<std::string> enterProgram(MatrixSet& matrices, const ProgramTable& program, int n) {
    releaseMatrixSet(matrices);
    initMatrixSet(matrices, n);

    // Address check: how many lines have used each position so far. Every position shared by
    // two lines is reported at that line and again at every later line.
    std::vector<std::string> messages;
    std::vector<int> uses(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> shared;  // positions used more than once, ascending
    for (int k = 1; k <= program.count(); ++k) {
        program.line(k).address.forEachSet(n, [&](int j) {
            if (++uses[static_cast<std::size_t>(j)] == 2)
                shared.insert(std::upper_bound(shared.begin(), shared.end(), j), j);
        });
        for (int j : shared)
            messages.push_back("Adressierungsfehler: " + std::to_string(k) + "/" +
                               std::to_string(j) + ":" +
                               std::to_string(uses[static_cast<std::size_t>(j)]));
    }

    for (int k = 1; k <= program.count(); ++k) {
        const MachineLine& line = program.line(k);
        learn(matrices[kSequenceMatrix], line.address, line.next);
        learn(matrices[kCommandMatrix], line.address, line.command);
        learn(matrices[kParam1Matrix], line.address, line.param1);
        learn(matrices[kParam2Matrix], line.address, line.param2);
        Vector number;
        if (k <= n) number.set(k);
        learn(matrices[kLineNumberMatrix], line.address, number);
    }
    matrices.programEntered = true;
    return messages;
}

}  // namespace lumor
