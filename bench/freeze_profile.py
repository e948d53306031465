#!/usr/bin/python3
"""Where the GUI thread spent the moments the window did not answer.

Reads what `FREEZE_PERF=FILE bench/freeze_bench.sh` recorded: every thread's stacks (perf, monotonic
clock) and FILE.steps (each step's span and every ping's delay). For every step with a ping that waited
longer than the threshold, it keeps the samples taken while such pings waited: how many each thread
took (a GUI thread waiting on the render thread shows few of its own), then, for the GUI thread, the
functions found in most of them (inclusive: a function counts once per sample) and the ones the samples
stopped in.

Usage: freeze_profile.py FILE [THRESHOLD_MS=50] [TOP=25]
"""
import collections
import json
import subprocess
import sys


def samples(perf_file):
    """Yields (time, thread name, [frame, ...]) for the clock's samples, innermost frame first."""
    script = subprocess.run(["perf", "script", "-i", perf_file, "-F", "comm,time,event,ip,sym", "--no-inline"],
                            capture_output=True, text=True, check=True).stdout
    for block in script.split("\n\n"):
        lines = block.strip("\n").splitlines()
        if not lines or "cpu-clock" not in lines[0]:
            continue
        head = lines[0].split()
        when = float(next(word for word in head if word.endswith(":") and word[0].isdigit())[:-1])
        frames = []
        for line in lines[1:]:
            parts = line.split(None, 1)
            frames.append((parts[1] if len(parts) > 1 else parts[0]).split("+0x")[0])
        yield when, head[0], frames


def main():
    perf_file = sys.argv[1]
    threshold = float(sys.argv[2]) / 1000 if len(sys.argv) > 2 else 0.050
    top = int(sys.argv[3]) if len(sys.argv) > 3 else 25
    with open(perf_file + ".steps") as steps_file:
        record = json.load(steps_file)
    spans = [(sent, sent + delay) for sent, delay in record["pings"] if delay > threshold]
    recorded = sorted(samples(perf_file), key=lambda sample: sample[0])
    # The GUI thread keeps the program's name; Qt names the threads it starts.
    gui_thread = "pellmore"
    for step in record["steps"]:
        frozen = [(a, b) for a, b in spans if step["start"] <= a < step["end"]]
        if not frozen:
            continue
        during = [(thread, frames) for when, thread, frames in recorded if any(a <= when <= b for a, b in frozen)]
        threads = collections.Counter(thread for thread, _ in during)
        kept = [frames for thread, frames in during if thread == gui_thread]
        longest = max(b - a for a, b in frozen)
        print(f"\n## {step['name']}: longest wait {longest * 1000:.0f} ms; samples while frozen: "
              + ", ".join(f"{thread} {count}" for thread, count in threads.most_common()))
        if not kept:
            continue
        inclusive = collections.Counter()
        own = collections.Counter()
        for frames in kept:
            inclusive.update(set(frames))
            own[frames[0] if frames else "?"] += 1
        print(f"  the GUI thread ({gui_thread}), in the stack:")
        for name, count in inclusive.most_common(top):
            print(f"    {100 * count / len(kept):5.1f}%  {name[:150]}")
        print("  stopped in:")
        for name, count in own.most_common(top // 2):
            print(f"    {100 * count / len(kept):5.1f}%  {name[:150]}")


if __name__ == "__main__":
    main()
