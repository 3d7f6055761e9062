#!/usr/bin/env python3
"""A folder tree for measuring the window's folder scan: FOLDERS folders (the top one included)
holding FILES empty files, ten to a folder, five levels deep, as a shared drive of talks looks:
mostly deck-NNNNNN.pptx, some .ppt, .odp and .txt, upper-case names, hidden files, the "~$" lock
files an office application leaves beside an open deck, and hidden folders (which the scan never
enters). Names carry zero-padded numbers, so name order is creation order.

    bench/make_tree.py /tmp/tree [--folders 10000] [--files 100000] [--lists DIR]

Prints what a scan must find: the files with any extension and with "pptx". With --lists, also
writes DIR/expected-all.txt and DIR/expected-pptx.txt, the rows the scan must add in its order:
folder after folder breadth-first, children and files of a folder by name, lock files and
hidden folders left out.
"""

import argparse
import os
import sys

# Folders per level below the top: the last level takes what is left of the count.
BRANCHING = (10, 10, 10)
LEVEL_NAMES = ("dept", "project", "year", "talk")


def folder_names(depth, count, first_number):
    """The children of one folder at depth (1 is below the top), every 50th leaf hidden."""
    names = []
    for i in range(count):
        number = first_number + i
        hidden = depth == len(LEVEL_NAMES) and number % 50 == 49
        names.append(("." if hidden else "") + f"{LEVEL_NAMES[depth - 1]}-{number:05d}")
    return names


def file_names(folder_number, first_file):
    """Ten names for one folder: what a folder of talks holds."""
    names = []
    for slot in range(10):
        n = first_file + slot
        if slot < 6:
            names.append(f"deck-{n:06d}.pptx")
        elif slot == 6:
            names.append(f"deck-{n:06d}.ppt")
        elif slot == 7:
            names.append(f"talk-{n:06d}.odp")
        elif slot == 8:
            names.append(f"notes-{n:06d}.txt" if folder_number % 13 else f".deck-{n:06d}.pptx")
        elif folder_number % 4 == 0:
            names.append(f"~$deck-{first_file:06d}.pptx")  # the lock file of the folder's first deck
        elif folder_number % 97 == 0:
            names.append(f"DECK-{n:06d}.PPTX")
        else:
            names.append(f"deck-{n:06d}.pptx")
    return names


def build_levels(folder_count):
    """Breadth-first (path, hidden) pairs, children in name order, the top folder first."""
    levels = [[("", False)]]
    made = 1
    for depth in range(1, len(LEVEL_NAMES) + 1):
        parents = levels[-1]
        last = depth == len(LEVEL_NAMES)
        remaining = folder_count - made
        level = []
        number = 0
        for index, (parent, parent_hidden) in enumerate(parents):
            if last:
                # What is left, spread over the parents as evenly as it goes.
                share = remaining // len(parents) + (1 if index < remaining % len(parents) else 0)
            else:
                share = min(BRANCHING[depth - 1], remaining - len(level))
            for name in sorted(folder_names(depth, share, number)):
                level.append((f"{parent}/{name}" if parent else name,
                              parent_hidden or name.startswith(".")))
            number += share
        made += len(level)
        levels.append(level)
        if made >= folder_count:
            break
    return [folder for level in levels for folder in level]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    parser.add_argument("--folders", type=int, default=10000)
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--lists")
    args = parser.parse_args()
    if args.files != args.folders * 10:
        sys.exit("make_tree.py: the tree holds ten files a folder (--files = 10 x --folders)")
    root = os.path.abspath(args.root)
    if os.path.exists(root):
        sys.exit(f"make_tree.py: {root} exists; give a new folder")

    found_all, found_pptx = [], []
    for folder_number, (path, hidden) in enumerate(build_levels(args.folders)):
        folder = os.path.join(root, path) if path else root
        os.makedirs(folder)
        names = sorted(file_names(folder_number, folder_number * 10))
        for name in names:
            with open(os.path.join(folder, name), "wb"):
                pass
        if hidden:
            continue
        for name in names:
            if name.startswith("~"):
                continue
            found_all.append(os.path.join(folder, name))
            if name.lower().endswith(".pptx"):
                found_pptx.append(found_all[-1])

    if args.lists:
        for name, rows in (("expected-all.txt", found_all), ("expected-pptx.txt", found_pptx)):
            with open(os.path.join(args.lists, name), "w") as out:
                out.writelines(row + "\n" for row in rows)
    print(f"folders={args.folders} files={args.files} scan_all={len(found_all)} "
          f"scan_pptx={len(found_pptx)}")


if __name__ == "__main__":
    main()
