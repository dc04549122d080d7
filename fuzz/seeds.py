#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target from the example forms and the golden scenarios.

Run from anywhere; it rewrites fuzz/corpus/. The text targets get the files themselves, compacted;
the bag target gets the examples' stored bags in its byte encoding (see BagFuzzer.cpp); the
dispatch target gets short call sequences from a fixed seed.
"""
import json
import pathlib
import random
import re
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
EXAMPLES = sorted((ROOT / "examples").glob("*.json"))
GOLDEN = sorted((ROOT / "tests" / "cli" / "golden").glob("*.json"))
INVALID = sorted((ROOT / "tests" / "cli" / "golden" / "invalid").glob("*.json"))

SETTINGS = ["Enabled", "EnforceFormSize", "UseCurrentFormSizeAsMin", "MinFormSizeX",
            "MinFormSizeY", "MaxFormSizeX", "MaxFormSizeY", "UseScreenSizeAsMax",
            "ResizeObjectCount"]
# The rule's stored fields, in the order of their table, which BagFuzzer.cpp's names follow.
FIELDS = re.findall(r'\{"(\w+)", 0x[0-9a-f]+,\s*StoredType::',
                    (ROOT / "fitwell" / "control" / "RuleFields.h").read_text())
KNOWN = SETTINGS + ["%04d" % group + field for group in range(1, 5) for field in FIELDS]
CONTROL_KEYS = ["Text1", "Option1.0", "Option1.1", "Timer1", "Label1"]


def compact(path):
    return json.dumps(json.loads(path.read_text()), separators=(",", ":")).encode()


def text(value):
    data = value.encode()[:255]
    return bytes([len(data)]) + data


def length(value):
    return bytes([1]) + struct.pack("<h", value)


def bag_seed(bag, flags):
    out = bytes([flags]) + length(120) + length(1400) + length(2000) + length(300)
    entries = b""
    objects = 0
    for key, value in bag.items():
        entries += bytes([KNOWN.index(key)]) if key in KNOWN else b"\xff" + text(key)
        if isinstance(value, bool):
            entries += b"\x00" + struct.pack("<h", -1 if value else 0)
        elif isinstance(value, int):
            entries += b"\x01" + struct.pack("<i", value)
        elif isinstance(value, float):
            entries += b"\x02" + struct.pack("<f", value)
        else:
            # The rules name the fuzz form's controls, in turn, so that they link.
            entries += b"\x03" + bytes([objects % len(CONTROL_KEYS)]) if key.endswith(
                "ObjectName") else b"\x03\xff" + text(value)
            objects += key.endswith("ObjectName")
    out += bytes([min(len(bag), 255)]) + entries
    out += bytes([3]) + length(6000) + length(4000) + length(12000) + length(8000)
    out += length(9000) + length(6000)
    return out


def main():
    shutil.rmtree(CORPUS, ignore_errors=True)
    for target in ("formfile", "scenario", "bag", "dispatch"):
        (CORPUS / target).mkdir(parents=True)
    for path in EXAMPLES + GOLDEN:
        (CORPUS / "formfile" / path.name).write_bytes(compact(path))
    for path in GOLDEN:
        (CORPUS / "scenario" / path.name).write_bytes(compact(path))
    for path in INVALID:
        if path.stat().st_size:
            (CORPUS / "scenario" / ("invalid-" + path.name)).write_text(path.read_text())
    number = 0
    for path in EXAMPLES + GOLDEN:
        for member in json.loads(path.read_text()).get("members", []):
            if "properties" in member:
                number += 1
                seed = bag_seed(member["properties"], number % 4)
                (CORPUS / "bag" / f"{path.stem}-{member['name']}.bin").write_bytes(seed)
    generator = random.Random(7)
    for number in range(8):
        seed = bytes(generator.randrange(256) for _ in range(64 * (number + 1)))
        (CORPUS / "dispatch" / f"calls-{number}.bin").write_bytes(seed)


if __name__ == "__main__":
    main()
