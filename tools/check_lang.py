#!/usr/bin/env python3
"""Checks the shipped language files against each other and against the catalogue.

    tools/check_lang.py [--dir assets/lang] [--catalogue assets/catalogue.json]
    tools/check_lang.py --self-test     shows that each rule catches the fault it is for

Rules (a broken one is a FAIL, and the exit status is 1):
  - every file is UTF-8 with an XML declaration and parses; errors give the file and line;
  - the root element is Language with a decimal ID and a non-empty LANG; the file name gives the
    ID (en 0, ja 1, ko 2, zh 3, de 4, fr 5, pt 6, es 7, it 8) and all nine are there;
  - each entry has a key, plain text (no child elements), a value that is not empty and has no
    space at either end (the code composes the texts with its own spaces);
  - no key twice in a file, and every file has exactly the keys of English;
  - the keys the code asks for, <id>_name for every item and room of the catalogue, and the key of
    every label the prefabs show (LocalizationUIText components under assets/prefabs);
  - "Watch_a_trailer_1" holds the digit 1 where the reward goes and no other digit, since
    every "1" in it is replaced by the reward;
  - a value equal to the English one is a text left untranslated, unless SAME_WORD lists it
    (words that really are the same in that language).
Notes (printed, not failures): texts longer than 60 characters, _name keys without a record.
"""
import argparse
import json
import os
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

FILES = {"en": 0, "ja": 1, "ko": 2, "zh": 3, "de": 4, "fr": 5, "pt": 6, "es": 7, "it": 8}
REFERENCE = "en"

FIXED_KEYS = [
    "LEVEL", "Level", "Health", "Nutrition", "Fun", "Hygiene", "Quality", "Price", "Unlock_buy",
    "Current", "Choose_an_item", "Unlock_For", "Unlock_Now", "days_and", "Baby_was_born_on",
    "Watch_a_trailer_1", "Buy_some_stars", "stars",
]
REWARD_KEY = "Watch_a_trailer_1"

# (file, key) pairs whose text is rightly the same word as in English.
SAME_WORD = {
    ("de", "OK"), ("fr", "OK"), ("pt", "OK"), ("it", "OK"), ("ja", "OK"),
    ("de", "Name"), ("de", "pelota_name"),
    ("fr", "Volume"), ("pt", "Volume"), ("it", "Volume"),
    ("pt", "platano_name"), ("it", "platano_name"),
}

LONG_TEXT = 60

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Report:
    def __init__(self):
        self.failures = []
        self.notes = []

    def fail(self, where, what):
        self.failures.append(f"FAIL {where}: {what}")

    def note(self, where, what):
        self.notes.append(f"note {where}: {what}")


def load_file(path, report):
    """The file's (ID, LANG, [(key, value, line)]) or None when it cannot be read as a language."""
    name = os.path.basename(path)
    with open(path, "rb") as f:
        raw = f.read()
    try:
        raw.decode("utf-8")
    except UnicodeDecodeError as e:
        report.fail(name, f"not UTF-8 (byte {e.start})")
        return None
    head = raw[:100].lstrip(b"\xef\xbb\xbf")
    if not head.startswith(b"<?xml"):
        report.fail(name, "no XML declaration on the first line")
    elif b'encoding="utf-8"' not in head.lower() and b"encoding='utf-8'" not in head.lower():
        report.fail(name, 'the XML declaration does not say encoding="UTF-8"')
    # Parsed line by line so that every element knows its line, for the messages below.
    lines = {}
    root = None
    pull = ET.XMLPullParser(events=("start",))
    try:
        for number, line in enumerate(raw.decode("utf-8").splitlines(keepends=True), 1):
            pull.feed(line)
            for _, element in pull.read_events():
                if root is None:
                    root = element
                lines[id(element)] = number
        pull.close()
    except ET.ParseError as e:
        line, column = e.position
        report.fail(name, f"not well-formed XML at line {line}, column {column}: {e}")
        return None
    if root.tag != "Language":
        report.fail(name, f"the root element is <{root.tag}>, not <Language>")
        return None
    lang_id = root.get("ID")
    lang_name = root.get("LANG")
    if lang_id is None or not lang_id.strip().isascii() or not lang_id.strip().isdigit():
        report.fail(name, f"root ID {lang_id!r} is not a decimal identifier")
        lang_id = None
    else:
        lang_id = int(lang_id)
    if not lang_name or not lang_name.strip():
        report.fail(name, "root LANG is missing or empty")
    entries = []
    for child in root:
        line = lines.get(id(child), "?")
        where = f"{name}:{line}"
        key = child.get("key")
        if key is None or key == "":
            report.fail(where, f"<{child.tag}> has no key attribute")
            continue
        if len(child):
            report.fail(where, f'"{key}" holds child elements; a value is plain text')
        value = child.text or ""
        entries.append((key, value, line))
    return lang_id, lang_name, entries


def check(lang_dir, catalogue_path, prefab_dir=None):
    report = Report()
    found = sorted(f for f in os.listdir(lang_dir) if f.endswith(".xml")) if os.path.isdir(lang_dir) else []
    for code in FILES:
        if f"{code}.xml" not in found:
            report.fail(lang_dir, f"{code}.xml is missing")
    languages = {}
    ids = {}
    for file_name in found:
        code = file_name[:-4]
        loaded = load_file(os.path.join(lang_dir, file_name), report)
        if loaded is None:
            continue
        lang_id, lang_name, entries = loaded
        if code not in FILES:
            report.fail(file_name, "not one of the nine language files (" +
                        ", ".join(f"{c}.xml" for c in FILES) + ")")
        elif lang_id is not None and lang_id != FILES[code]:
            report.fail(file_name, f"ID is {lang_id}, {code}.xml must have ID {FILES[code]}")
        if lang_id is not None:
            if lang_id in ids:
                report.fail(file_name, f"ID {lang_id} is also the ID of {ids[lang_id]}")
            ids.setdefault(lang_id, file_name)
        values = {}
        for key, value, line in entries:
            where = f"{file_name}:{line}"
            if key in values:
                report.fail(where, f'"{key}" appears twice (first at line {values[key][1]})')
                continue
            values[key] = (value, line)
            if not value.strip():
                report.fail(where, f'"{key}" has an empty value')
            elif value != value.strip():
                report.fail(where, f'"{key}" has a space at the start or end: {value!r}')
            if len(value) > LONG_TEXT:
                report.note(where, f'"{key}" is {len(value)} characters long (banners fit {LONG_TEXT})')
        languages[code] = (lang_id, lang_name, values)
        check_reward(file_name, values, report)

    if ids and sorted(ids) != list(range(9)):
        report.fail(lang_dir, f"the IDs are {sorted(ids)}, not 0 to 8")

    reference = languages.get(REFERENCE)
    if reference is None:
        report.fail(lang_dir, f"no readable {REFERENCE}.xml to compare the others with")
    else:
        ref_values = reference[2]
        required = list(FIXED_KEYS)
        names = catalogue_names(catalogue_path, report)
        required += names
        for key in required:
            if key not in ref_values:
                report.fail(f"{REFERENCE}.xml", f'the key "{key}" is missing')
        for key, where in prefab_keys(prefab_dir, report):
            if key not in ref_values:
                report.fail(f"{REFERENCE}.xml", f'the key "{key}" of a label in {where} is missing')
        for key in ref_values:
            if key.endswith("_name") and names and key not in names:
                report.note(f"{REFERENCE}.xml", f'"{key}" names no item or room of the catalogue')
        for code, (_, _, values) in languages.items():
            if code == REFERENCE:
                continue
            file_name = f"{code}.xml"
            missing = [k for k in ref_values if k not in values]
            extra = [k for k in values if k not in ref_values]
            if missing:
                report.fail(file_name, "missing keys that English has: " + ", ".join(missing))
            if extra:
                report.fail(file_name, "keys that English does not have: " + ", ".join(extra))
            for key, (value, line) in values.items():
                if key in ref_values and value.strip() and value == ref_values[key][0] \
                        and (code, key) not in SAME_WORD:
                    report.fail(f"{file_name}:{line}", f'"{key}" is the English text "{value}"')
    return report, languages


def check_reward(file_name, values, report):
    if REWARD_KEY not in values:
        return
    value, line = values[REWARD_KEY]
    where = f"{file_name}:{line}"
    if "1" not in value:
        report.fail(where, f'"{REWARD_KEY}" has no "1" where the reward goes')
    others = sorted({c for c in value if c != "1" and c.isdigit()})
    if others:
        report.fail(where, f'"{REWARD_KEY}" holds other digits ({" ".join(others)}); '
                           'only "1" may appear, and only where the reward goes')


def prefab_keys(prefab_dir, report):
    """(key, "prefabs/<file>") for every localized label authored in the prefabs."""
    if not prefab_dir or not os.path.isdir(prefab_dir):
        return []
    found = []

    def walk(node, where):
        if isinstance(node, dict):
            if str(node.get("type", "")).startswith("LocalizationUIText") and isinstance(node.get("key"), str):
                found.append((node["key"], where))
            for value in node.values():
                walk(value, where)
        elif isinstance(node, list):
            for value in node:
                walk(value, where)

    for folder, _, files in sorted(os.walk(prefab_dir)):
        for file_name in sorted(files):
            if not file_name.endswith(".json"):
                continue
            path = os.path.join(folder, file_name)
            where = "prefabs/" + os.path.relpath(path, prefab_dir)
            try:
                with open(path, encoding="utf-8") as f:
                    walk(json.load(f), where)
            except (OSError, ValueError) as e:
                report.fail(where, f"cannot read the prefab: {e}")
    return found


def catalogue_names(path, report):
    try:
        with open(path, encoding="utf-8") as f:
            catalogue = json.load(f)
    except (OSError, ValueError) as e:
        report.fail(path, f"cannot read the catalogue: {e}")
        return []
    names = []
    for group in ("items", "rooms"):
        for record in catalogue.get(group, []):
            if isinstance(record, dict) and record.get("id"):
                names.append(record["id"] + "_name")
    if not names:
        report.fail(path, "the catalogue lists no items or rooms")
    return names


def print_report(report, languages, lang_dir):
    for code in FILES:
        if code in languages:
            lang_id, lang_name, values = languages[code]
            print(f"{code}.xml  ID {lang_id}  {lang_name}  {len(values)} keys")
    for line in report.notes:
        print(line)
    for line in report.failures:
        print(line)
    if report.failures:
        print(f"{len(report.failures)} problem(s) in {lang_dir}")
    else:
        print(f"all nine language files agree ({lang_dir})")


def self_test():
    """Each rule, broken on a copy of the shipped files, is reported; the intact copy passes."""
    source = os.path.join(ROOT, "assets", "lang")
    catalogue = os.path.join(ROOT, "assets", "catalogue.json")
    prefabs = os.path.join(ROOT, "assets", "prefabs")

    def replace(name, old, new):
        def edit(d):
            path = os.path.join(d, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            assert old in text, (name, old)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(old, new, 1))
        return edit

    def remove(name):
        return lambda d: os.remove(os.path.join(d, name))

    cases = [
        ("intact copy", lambda d: None, None),
        ("not well-formed", replace("ko.xml", "</Text>", "</Txt>"), "ko.xml: not well-formed XML at line"),
        ("missing file", remove("it.xml"), "it.xml is missing"),
        ("wrong root", lambda d: (replace("de.xml", "<Language ", "<Lang ")(d),
                                  replace("de.xml", "</Language>", "</Lang>")(d)), "not <Language>"),
        ("ID not decimal", replace("fr.xml", 'ID="5"', 'ID="five"'), "is not a decimal identifier"),
        ("ID of another file", replace("es.xml", 'ID="7"', 'ID="6"'), "es.xml must have ID 7"),
        ("LANG missing", replace("pt.xml", 'LANG="Português (Brasil)"', ""), "LANG is missing"),
        ("empty value", replace("ja.xml", ">ねだん<", "><"), '"Price" has an empty value'),
        ("space at an end", replace("de.xml", ">Preis<", ">Preis <"), "space at the start or end"),
        ("duplicate key", replace("zh.xml", '<Text key="Fun">', '<Text key="Health">'), '"Health" appears twice'),
        ("key missing in one file", replace("it.xml", 'key="Fun"', 'key="Fun2"'), "missing keys that English has: Fun"),
        ("entry without key", replace("fr.xml", 'key="Fun"', 'kee="Fun"'), "has no key attribute"),
        ("catalogue name missing", replace("en.xml", 'key="girar_name"', 'key="girare_name"'), '"girar_name" is missing'),
        ("fixed key missing", replace("en.xml", 'key="days_and"', 'key="days"'), '"days_and" is missing'),
        ("reward without 1", replace("en.xml", "at least 1 ★", "some ★"), 'has no "1"'),
        ("reward with another digit", replace("de.xml", "mindestens 1 ★", "mindestens 1 ★ (10)"), "holds other digits"),
        ("English left in", replace("it.xml", ">Sciroppo<", ">Medicine<"), 'is the English text "Medicine"'),
        ("no declaration", replace("ko.xml", '<?xml version="1.0" encoding="UTF-8"?>\n', ""), "no XML declaration"),
        ("label key missing", replace("en.xml", 'key="Rooms"', 'key="Room"'),
         'the key "Rooms" of a label in prefabs/hud.json is missing'),
    ]
    failed = 0
    for title, edit, expected in cases:
        with tempfile.TemporaryDirectory() as d:
            copy = os.path.join(d, "lang")
            shutil.copytree(source, copy)
            edit(copy)
            report, _ = check(copy, catalogue, prefabs)
            text = "\n".join(report.failures)
            if expected is None:
                ok = not report.failures
            else:
                ok = expected in text
            print(("ok   " if ok else "WRONG"), title)
            if not ok:
                failed += 1
                print("     expected:", expected or "no failure")
                print("     got:", text.replace("\n", "\n          ") or "no failure")
    print("self-test", "failed" if failed else "passed")
    return 1 if failed else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--dir", default=os.path.join(ROOT, "assets", "lang"))
    ap.add_argument("--catalogue", default=os.path.join(ROOT, "assets", "catalogue.json"))
    ap.add_argument("--prefabs", default=os.path.join(ROOT, "assets", "prefabs"))
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    report, languages = check(args.dir, args.catalogue, args.prefabs)
    print_report(report, languages, args.dir)
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
