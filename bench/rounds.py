#!/usr/bin/env python3
"""Interleaved timing: runs every command a few times per round with
hyperfine, for several rounds, so that a change in the machine's load
touches all commands alike; prints the medians over all runs as JSON.
Peak resident memory comes from one run of each under /usr/bin/time -v.
Usage: rounds.py ROUNDS RUNS_PER_ROUND OUT.json name=command ...
"""
import json, os, re, statistics, subprocess, sys, tempfile

rounds, per, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
cmds = [a.split("=", 1) for a in sys.argv[4:]]
times = {n: [] for n, _ in cmds}
with tempfile.TemporaryDirectory() as tmp:
    for r in range(rounds):
        j = os.path.join(tmp, f"r{r}.json")
        args = ["hyperfine", "--style", "none", "--runs", str(per), "--warmup", "1" if r == 0 else "0",
                "--export-json", j]
        for n, c in cmds:
            args += ["-n", n, c]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
        for x in json.load(open(j))["results"]:
            times[x["command"]] += x["times"]
    rss = {}
    for n, c in cmds:
        t = os.path.join(tmp, "time")
        subprocess.run(["/usr/bin/time", "-v", "-o", t, "bash", "-c", c], check=True, stdout=subprocess.DEVNULL)
        rss[n] = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", open(t).read()).group(1))
json.dump({n: {"median": statistics.median(times[n]), "runs": len(times[n]), "rss_kb": rss[n]} for n, _ in cmds},
          open(out, "w"), indent=1)
