#!/usr/bin/env python3
"""A kind of board object is its own files and one row of the kinds table (core/BoardKinds.h), a card
is its action and one row of the card table (core/CardTable.h), and the build refuses an incomplete
row. This compiles the real table as it stands (it must build), then copies of it with one thing
left out, each of which must fail to build, for the reason given:

    incomplete_rows_test.py CXX SRC_DIR kinds|cards

kinds:
  - a row missing a column (the knife enemy's row without its tips line);
  - a kind with no name for the player (the knife enemy's player name emptied);
  - a level count left out (the knife enemy's counts for levels 0 to 9 only);
  - a saved kind without its row (a new entry at the end of savefile/Objects.h).
cards:
  - a row missing a column (the knife's row without its sound);
  - a card without its words (the knife's words emptied);
  - a deck whose draws do not come to 100 (the knife's share 29 of 100);
  - a subject without its row (a new subject before walk in core/CardKinds.h).
"""
import os
import re
import subprocess
import sys
import tempfile

CXX, SRC, TABLE = sys.argv[1], sys.argv[2], sys.argv[3]
HEADER = {"kinds": "core/BoardKinds.h", "cards": "core/CardTable.h"}[TABLE]
ROW = re.compile(r"\{O::knifeEnemy,.*?\},\n" if TABLE == "kinds" else r"\{C::knife,.*?&S::\w+\},\n", re.S)


def compile_with(files):
    """Compiles a file including the kinds table, with `files` (path under src -> text) put in
    front of the real ones; returns (built, compiler output)."""
    with tempfile.TemporaryDirectory() as tmp:
        for path, text in files.items():
            os.makedirs(os.path.join(tmp, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(tmp, path), "w", encoding="utf-8") as out:
                out.write(text)
        main = os.path.join(tmp, "uses_the_table.cpp")
        with open(main, "w", encoding="utf-8") as out:
            out.write(f'#include "{HEADER}"\nint main() {{ return 0; }}\n')
        run = subprocess.run([CXX, "-std=c++20", "-fsyntax-only", "-I", tmp, "-I", SRC, main],
                             capture_output=True, text=True)
        return run.returncode == 0, run.stdout + run.stderr


def read(path):
    with open(os.path.join(SRC, path), encoding="utf-8") as f:
        return f.read()


def knife_row_changed(change):
    table = read(HEADER)
    row = ROW.search(table)
    if not row:
        sys.exit(f"the knife's row is not in {HEADER} as this test reads it")
    changed = change(row.group(0))
    if changed == row.group(0):
        sys.exit("the test's change left the knife's row as it was")
    return {HEADER: table[:row.start()] + changed + table[row.end():]}


def without_last_column(row):
    return re.sub(r',\s*(?:"[^"]*"|&S::\w+)\},\n$', "},\n", row)


def wordless(row):
    return row.replace('"stab the enemy next to you"', '""')


def share_changed(row):
    return re.sub(r"D::weapon, 30,", "D::weapon, 29,", row, count=1)


def subjects_with_a_new_card():
    subjects = read("core/CardKinds.h")
    changed = subjects.replace("shovel, shoes,", "shovel, shoes, whistle,")
    if changed == subjects:
        sys.exit("core/CardKinds.h does not end its cards with shovel, shoes as this test reads it")
    return {"core/CardKinds.h": changed}


def unnamed(row):
    return row.replace('"guard with a knife"', '""')


def without_a_level(row):
    return re.sub(r"L\(\{((?:\s*\d+,)*)\s*\d+\}", lambda m: "L({" + m.group(1).rstrip(",") + "}", row, count=1)


def objects_with_a_new_kind():
    objects = read("savefile/Objects.h")
    changed = objects.replace("KIND(oilStain)", "KIND(oilStain) KIND(twoStepEnemy)")
    if changed == objects:
        sys.exit("the last entry of savefile/Objects.h is not KIND(oilStain) as this test reads it")
    return {"savefile/Objects.h": changed}


failures = []
built, out = compile_with({})
if not built:
    failures.append("the kinds table as it stands does not build:\n" + out)

if TABLE == "kinds":
    cases = [
        ("a row missing a column", knife_row_changed(without_last_column), r"BoardKind"),
        ("a kind with no name for the player", knife_row_changed(unnamed), r"every kind is named"),
        ("a level count left out", knife_row_changed(without_a_level), r"name every level from 0 to 10"),
        ("a saved kind without its row", objects_with_a_new_kind(), r"BoardKind"),
    ]
else:
    cases = [
        ("a row missing a column", knife_row_changed(without_last_column), r"CardKind"),
        ("a card without its words", knife_row_changed(wordless), r"every subject has its name"),
        ("a deck whose draws do not come to 100", knife_row_changed(share_changed), r"come to 100"),
        ("a subject without its row", subjects_with_a_new_card(), r"CardKind"),
    ]
for name, files, reason in cases:
    built, out = compile_with(files)
    if built:
        failures.append(f"{name}: builds")
    elif not re.search(reason, out):
        failures.append(f"{name}: fails to build, but not for its reason ({reason}):\n{out[:3000]}")
    else:
        print(f"{name}: does not build, as it must")

for f in failures:
    print("FAIL " + f)
sys.exit(1 if failures else 0)
