#!/usr/bin/env python3
"""Puts the evaluation pictures (quorvane-make-pictures) into generated decks: each media part
of each deck, in order, is replaced by the next picture of the set, so a run with pictures reads
real pictures where the corpus has incompressible stand-ins.

    pictures_into_decks.py DECKS PICTURES OUT
"""
import os
import sys
import zipfile

decks, pictures, out = sys.argv[1:4]
images = sorted(os.path.join(pictures, name) for name in os.listdir(pictures)
                if name.endswith((".png", ".jpg", ".jpeg", ".tif", ".bmp")))
os.makedirs(out, exist_ok=True)
used = 0
for name in sorted(os.listdir(decks)):
    if not name.endswith(".pptx"):
        continue
    with zipfile.ZipFile(os.path.join(decks, name)) as source, \
            zipfile.ZipFile(os.path.join(out, name), "w") as target:
        for entry in source.infolist():
            data = source.read(entry)
            if entry.filename.startswith("ppt/media/") and images:
                with open(images[used % len(images)], "rb") as picture:
                    data = picture.read()
                used += 1
            target.writestr(entry, data)
print(f"{used} media parts replaced, {len(images)} distinct pictures")
