#!/usr/bin/env python3
"""Independent reader of the program settings file ("zyvant.ini") and a job settings file
("<job>.inf"). It shares no code with the program: it checks that every setting line is a plain
key=value line (no section headers, no blanks around "=", keys of letters, digits and "_.[]->"),
that a key appears twice only with the same value (or is one kept once per entry), and prints the keys in file order, one per line, after a
"# <file kind>" line. The job settings file starts with its positional header, which ends at the
first empty line.

Usage: read-settings.py zyvant.ini job.inf > keys.txt   (exit status 1 when a check fails)
"""
import re
import sys

KEY = re.compile(r"^[A-Za-z_][A-Za-z0-9_.\[\]>-]*$")
# Keys the program settings file repeats on purpose: one line per obstruction, and the
# slope-staking switches, which the coordinate-system block repeats with the same values.
REPEATABLE = {"m_mp_obstructions"}


def read(path, has_header):
    problems, keys, seen = [], [], {}
    with open(path, "rb") as handle:
        lines = handle.read().decode("latin-1").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    start = 0
    if has_header:
        while start < len(lines) and lines[start] != "":
            start += 1
        start += 1
    for number, line in enumerate(lines[start:], start + 1):
        if line.startswith("["):
            problems.append(f"{path}:{number}: section header {line!r}")
            continue
        key, sep, value = line.partition("=")
        if not sep:
            problems.append(f"{path}:{number}: not a key=value line {line!r}")
            continue
        if key != key.strip() or not KEY.match(key):
            problems.append(f"{path}:{number}: malformed key {key!r}")
        if key in seen and key not in REPEATABLE and seen[key] != value:
            problems.append(f"{path}:{number}: key {key!r} repeated with another value")
        seen[key] = value
        keys.append(key)
    return keys, problems


def main(argv):
    failed = False
    for path, kind, header in ((argv[1], "program settings", False), (argv[2], "job settings", True)):
        keys, problems = read(path, header)
        print(f"# {kind}")
        print("\n".join(keys))
        for problem in problems:
            print(problem, file=sys.stderr)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
