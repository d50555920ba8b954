#!/usr/bin/python3
"""Recall of learnt questions at N = 8192 (82 question bits, matrix half full) in numpy, against
the recall of assoziativmatrizen_bench, in interleaved rounds of one run.

Two numpy forms of the same matrix: one byte per cell, and bit-packed rows (unpacked for the
column sums). Each recall sums the selected rows column by column, takes the largest sum and
answers with every column that has it, as the machine does. Times are CPU time per recall; the
medians of the rounds give the ratios.

Usage: numpyvergleich.py PATH/TO/assoziativmatrizen_bench [rounds]
"""
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

N = 8192
K = 82
QUESTIONS = 512
ROUND_SECONDS = 0.5


def build_matrix():
    rng = np.random.default_rng(2026)
    pairs = int(math.log(2.0) * N * N / (K * K))
    dense = np.zeros((N, N), dtype=np.uint8)
    questions = []
    for _ in range(pairs):
        q = np.sort(rng.choice(N, K, replace=False))
        a = rng.choice(N, K, replace=False)
        dense[np.ix_(q, a)] = 1
        if len(questions) < QUESTIONS:
            questions.append(q)
    packed = np.packbits(dense, axis=1, bitorder="little")
    return dense, packed, questions


def recall_dense(dense, q):
    sums = dense[q].sum(axis=0, dtype=np.uint16)
    largest = int(sums.max())
    answer = sums == largest if largest > 0 else np.zeros(N, dtype=bool)
    return answer, largest * 100.0 / len(q)


def recall_packed(packed, q):
    sums = np.unpackbits(packed[q], axis=1, bitorder="little").sum(axis=0, dtype=np.uint16)
    largest = int(sums.max())
    answer = sums == largest if largest > 0 else np.zeros(N, dtype=bool)
    return answer, largest * 100.0 / len(q)


def time_numpy(recall, matrix, questions):
    """CPU nanoseconds per recall over at least ROUND_SECONDS."""
    count = 0
    start = time.process_time_ns()
    while True:
        for q in questions[:64]:
            recall(matrix, q)
        count += 64
        elapsed = time.process_time_ns() - start
        if elapsed >= ROUND_SECONDS * 1e9:
            return elapsed / count


def time_lumor(bench):
    """CPU nanoseconds per recall of a learnt question, from one run of the benchmark."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "recall.json")
        subprocess.run(
            [bench, "--benchmark_filter=^BM_Recall/8192/0$", "--benchmark_repetitions=1",
             "--benchmark_enable_random_interleaving=false", "--benchmark_out=" + out,
             "--benchmark_out_format=json"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        with open(out, encoding="utf-8") as f:
            runs = [b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"]
    run = runs[0]
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
    return run["cpu_time"] * scale


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    bench = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    dense, packed, questions = build_matrix()
    # Both forms answer alike (the answers themselves are checked against the machine's
    # recall by the tests; here only the time counts).
    for q in questions[:8]:
        a, p = recall_dense(dense, q)
        b, r = recall_packed(packed, q)
        assert np.array_equal(a, b) and p == r == 100.0
    times = {"lumor": [], "dense": [], "packed": []}
    for _ in range(rounds):
        times["lumor"].append(time_lumor(bench))
        times["dense"].append(time_numpy(recall_dense, dense, questions))
        times["packed"].append(time_numpy(recall_packed, packed, questions))
    med = {k: statistics.median(v) for k, v in times.items()}
    print(f"numpy {np.__version__}, N={N}, learnt questions of {K} bits, "
          f"medians of {rounds} interleaved rounds, CPU time per recall:")
    print(f"  Lumor recall            {med['lumor']:10.0f} ns")
    print(f"  numpy, byte per cell    {med['dense']:10.0f} ns   numpy / Lumor = "
          f"{med['dense'] / med['lumor']:6.1f} x")
    print(f"  numpy, bit-packed       {med['packed']:10.0f} ns   numpy / Lumor = "
          f"{med['packed'] / med['lumor']:6.1f} x")
    best = min(med["dense"], med["packed"])
    print(f"  faster numpy / Lumor = {best / med['lumor']:6.1f} x   (aim >= 25)")


if __name__ == "__main__":
    main()
