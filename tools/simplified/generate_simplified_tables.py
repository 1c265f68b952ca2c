#!/usr/bin/python3
"""Generates src/model/simplified_tables.cpp: every text the program shows, in simplified characters.

The program's texts are a closed set: the string literals of src/ (the names of the art, the
dialogs' words, menus, messages, places) and the texts it composes of them at run time, which
composed.txt beside this script describes. The script converts all of them with OpenCC's
phrase-level Traditional-to-Simplified conversion (`opencc -c t2s.json`; Debian package opencc,
needed only here, never by the build or the program), then applies the reviewed forms of
reviewed.tsv, where the school's word or a character's sense needs a choice that OpenCC does not
make. It writes three tables:

  SimplifiedTexts       every fixed text that changes, whole, sorted (looked up by binary search);
  SimplifiedPhrases     the reviewed phrases whose characters alone would convert otherwise;
  SimplifiedCharacters  the simplified form of every character OpenCC converts on its own, which
                        converts the texts composed at run time and folds searches.

It stops, naming the text and where it comes from, when converting a text character by character
with the reviewed phrases does not give exactly its reviewed phrase-level form, or when a
conversion would change a text's length (the canvas keeps its layout, so every conversion maps
one character to one). Add the reviewed form of the phrase to reviewed.tsv and run it again.

Run from the repository's root after adding or changing a text the program shows:

    python3 tools/simplified/generate_simplified_tables.py

`--check` writes nothing and fails when the committed table is not what the sources give now.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))
OUTPUT = os.path.join("src", "model", "simplified_tables.cpp")
# Where the program's texts are written: its sources, and the pixel art whose pictures hold text.
SOURCE_FOLDERS = ("src", os.path.join("tools", "pixel_art"))
SOURCE_ENDINGS = (".cpp", ".h")

# Characters whose simplified form depends on their sense (著 zhù or the particle zhe, 餘 余 or 馀,
# 瞭 了 or 瞭, 覆 复 or 覆…): a text holding one must have a reviewed entry that covers it.
NEEDS_SENSE = "著餘藉瞭覆徵穀夥鍾乾"

# OpenCC passes characters it has no entry for through; a line break inside a text goes to it as
# one of these so that every text stays one line of its input.
LINE_STAND_INS = {"\n": "\ue000", "\r": "\ue001", "\t": "\ue002"}


def is_han(c):
    o = ord(c)
    return 0x3400 <= o <= 0x4DBF or 0x4E00 <= o <= 0x9FFF or 0xF900 <= o <= 0xFAFF


def units(text):
    """UTF-16 code units, the program's text unit."""
    return len(text.encode("utf-16-le")) // 2


def utf16_key(text):
    """Sort key of the program's comparison of UTF-16 texts: code unit by code unit."""
    return text.encode("utf-16-be")


# ---- Collecting the literals ------------------------------------------------------------------

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0", "?": "?", "a": "\a",
           "b": "\b", "f": "\f", "v": "\v"}


def decode_literal(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e == "u":
            out.append(chr(int(body[i + 2:i + 6], 16)))
            i += 6
        elif e == "U":
            out.append(chr(int(body[i + 2:i + 10], 16)))
            i += 10
        elif e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        else:
            out.append(ESCAPES.get(e, e))
            i += 2
    return "".join(out)


def literals(source):
    """(line, text) of every string literal of a C++ source outside its comments; literals that
    stand next to each other are one text, as the compiler joins them."""
    found = []
    i, line, n = 0, 1, len(source)
    pending = None  # [line, text, end] of the literal that a following one would join
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
            continue
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
            continue
        if source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
            continue
        if c == "'":
            m = re.match(r"'(\\.|[^'\\])*'", source[i:])
            i += len(m.group(0)) if m else 1
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(]*)\(', source[i:])
        if m and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            close = ")" + m.group(1) + '"'
            start = i + len(m.group(0))
            end = source.find(close, start)
            text = source[start:end]
            found.append([line, text, end + len(close)])
            line += text.count("\n")
            i = end + len(close)
            continue
        m = re.match(r'(?:u8|u|U|L)?"((?:\\.|[^"\\\n])*)"', source[i:])
        if m and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_") or
                  source[i - 1:i + 1] in ('u"', 'U"', 'L"') or source[i - 2:i + 1] == 'u8"'):
            text = decode_literal(m.group(1))
            between = source[pending[2]:i] if pending else None
            if pending and between is not None and between.strip() == "":
                pending[1] += text
                pending[2] = i + len(m.group(0))
            else:
                pending = [line, text, i + len(m.group(0))]
                found.append(pending)
            i += len(m.group(0))
            continue
        if not c.isspace():
            pending = None
        i += 1
    return [(l, t) for l, t, _ in found]


def collect_texts(root, skip):
    """Every literal holding a Han character, with the first place it is written."""
    texts = {}
    for folder in SOURCE_FOLDERS:
        for directory, _, files in sorted(os.walk(os.path.join(root, folder))):
            for name in sorted(files):
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root)
                if not name.endswith(SOURCE_ENDINGS) or relative == skip:
                    continue
                with open(path, encoding="utf-8") as f:
                    source = f.read()
                for line, text in literals(source):
                    if any(is_han(c) for c in text):
                        texts.setdefault(text, f"{relative}:{line}")
    return texts


# ---- Texts composed at run time ---------------------------------------------------------------

def table_items(root, reference):
    """The literals of one table: "src/model/vocabulary_tables.cpp:StemNames" gives the texts of
    the initialiser that follows the name; "…:StarCatalogue#0" only the first text of each of its
    rows (the innermost braces)."""
    path, _, name = reference.partition(":")
    name, _, column = name.partition("#")
    with open(os.path.join(root, path), encoding="utf-8") as f:
        source = f.read()
    m = re.search(r"\b" + re.escape(name) + r"\b[^;=]*?(\{|=)", source)
    if not m:
        sys.exit(f"composed.txt: {reference}: no table of that name")
    start = m.end() - 1
    depth, i = 0, start
    while i < len(source):
        if source[i] == "{":
            depth += 1
        elif source[i] == "}":
            depth -= 1
            if depth == 0:
                break
        elif source[i] == '"':
            j = i + 1
            while source[j] != '"':
                j += 2 if source[j] == "\\" else 1
            i = j
        i += 1
    body = source[start:i + 1]
    if column:
        rows = re.findall(r"\{([^{}]*)\}", body)
        items = [found[int(column)] for found in ([t for _, t in literals(r)] for r in rows) if len(found) > int(column)]
    else:
        items = [t for _, t in literals(body)]
    items = list(dict.fromkeys(items))
    if not items:
        sys.exit(f"composed.txt: {reference}: the table holds no texts")
    return items


def read_composed(root, path):
    """The slots and patterns of composed.txt."""
    slots, patterns = {}, []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.startswith("@"):
                name, _, value = line[1:].partition("=")
                name, value = name.strip(), value.strip()
                items = []
                for part in value.split():
                    if part.startswith("src/"):
                        items.extend(table_items(root, part))
                    elif part.startswith("@") and part[1:] in slots:
                        items.extend(slots[part[1:]])
                    else:
                        items.append(part.replace("\\s", " ").replace("\\u3000", "\u3000"))
                slots[name] = items
            else:
                patterns.append((line, f"{os.path.relpath(path, root)}:{number}"))
    return slots, patterns


def expand(pattern, slots, where):
    """The texts of a pattern: every value of each slot in turn, and every pair of values of each
    two neighbouring slots, the others at their first value. A phrase that two neighbours could form
    is among them; every value is written next to every neighbour it can have."""
    pieces = re.split(r"\{(\w+)\}", pattern)
    fixed = pieces[0::2]
    names = pieces[1::2]
    for name in names:
        if name not in slots:
            sys.exit(f"{where}: no slot named {name}")
    values = [slots[name] for name in names]

    def text(choice):
        out = fixed[0]
        for k, v in enumerate(choice):
            out += values[k][v] + fixed[k + 1]
        return out

    base = [0] * len(names)
    yield text(base)
    for k in range(len(names)):
        for v in range(len(values[k])):
            choice = list(base)
            choice[k] = v
            yield text(choice)
        if k + 1 < len(names) and fixed[k + 1] == "":
            for v in range(len(values[k])):
                for w in range(len(values[k + 1])):
                    choice = list(base)
                    choice[k], choice[k + 1] = v, w
                    yield text(choice)


# ---- OpenCC and the reviewed forms ------------------------------------------------------------

def opencc(texts):
    """OpenCC's phrase-level t2s conversion of each text."""
    if not texts:
        return []
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "in.txt")
        target = os.path.join(folder, "out.txt")
        with open(source, "w", encoding="utf-8") as f:
            for t in texts:
                for plain, stand_in in LINE_STAND_INS.items():
                    t = t.replace(plain, stand_in)
                f.write(t + "\n")
        try:
            subprocess.run(["opencc", "-c", "t2s.json", "-i", source, "-o", target], check=True)
        except (OSError, subprocess.CalledProcessError) as e:
            sys.exit(f"opencc failed ({e}); install the Debian package opencc")
        with open(target, encoding="utf-8") as f:
            lines = f.read().split("\n")
    out = []
    for t in lines[:len(texts)]:
        for plain, stand_in in LINE_STAND_INS.items():
            t = t.replace(stand_in, plain)
        out.append(t)
    if len(out) != len(texts):
        sys.exit("opencc gave fewer lines than it was given")
    return out


def all_characters():
    """Every Han character of the Basic Multilingual Plane."""
    ranges = ((0x3400, 0x4DC0), (0x4E00, 0xA000), (0xF900, 0xFB00))
    return [chr(c) for lo, hi in ranges for c in range(lo, hi)]


def read_reviewed(path):
    """Traditional → simplified of reviewed.tsv, with the line each comes from."""
    reviewed = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) < 2:
                sys.exit(f"reviewed.tsv:{number}: expected traditional, a tab and simplified")
            traditional, simplified = cells[0], cells[1]
            if len(traditional) != len(simplified) or units(traditional) != units(simplified):
                sys.exit(f"reviewed.tsv:{number}: {traditional} and {simplified} differ in length")
            if traditional in reviewed:
                sys.exit(f"reviewed.tsv:{number}: {traditional} is reviewed twice")
            reviewed[traditional] = (simplified, number)
    return reviewed


def longest_at(text, i, forms):
    best = None
    for length in range(min(len(text) - i, forms["longest"]), 0, -1):
        piece = text[i:i + length]
        if piece in forms["by_text"]:
            best = piece
            break
    return best


def make_forms(entries):
    return {"by_text": entries, "longest": max((len(t) for t in entries), default=0)}


def reviewed_form(text, phrase_level, reviewed):
    """OpenCC's phrase-level form with every reviewed text put in, longest first, and the
    characters of NEEDS_SENSE that no reviewed text covers."""
    forms = make_forms({t: s for t, (s, _) in reviewed.items()})
    out = list(phrase_level)
    unreviewed = []
    i = 0
    while i < len(text):
        piece = longest_at(text, i, forms)
        if piece:
            out[i:i + len(piece)] = forms["by_text"][piece]
            i += len(piece)
        else:
            if text[i] in NEEDS_SENSE:
                unreviewed.append(text[i])
            i += 1
    return "".join(out), unreviewed


def convert_by_characters(text, characters, phrases):
    """What the program does with a composed text: at each place the longest reviewed phrase that
    starts there, else the character's own form."""
    forms = make_forms(phrases)
    out = []
    i = 0
    while i < len(text):
        piece = longest_at(text, i, forms)
        if piece:
            out.append(phrases[piece])
            i += len(piece)
        else:
            out.append(characters.get(text[i], text[i]))
            i += 1
    return "".join(out)


# ---- The table --------------------------------------------------------------------------------

def cpp_text(text):
    out = []
    for c in text:
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif c == "\r":
            out.append("\\r")
        elif c == "\t":
            out.append("\\t")
        elif ord(c) < 0x20:
            out.append("\\x%02x" % ord(c))
        else:
            out.append(c)
    return 'u"' + "".join(out) + '"'


def cpp_character(c):
    return "u'" + ("\\\\" if c == "\\" else "\\'" if c == "'" else c) + "'"


def write_table(texts, phrases, characters, counts):
    lines = [
        "// Generated by tools/simplified/generate_simplified_tables.py from OpenCC's t2s conversion",
        "// (Apache License 2.0) and the reviewed forms of tools/simplified/reviewed.tsv; do not edit by",
        "// hand. Regenerate after adding a text the program shows:",
        "//     python3 tools/simplified/generate_simplified_tables.py",
        f"// {counts}",
        "",
        "#include <array>",
        "",
        '#include "model/simplified_tables.h"',
        "",
        "namespace twf {",
        "",
        "namespace {",
        "",
        "// Fixed texts that change, whole: traditional, simplified; sorted by the traditional text.",
        "// clang-format off",
        f"constexpr std::array<SimplifiedPair, {len(texts)}> kTexts{{{{",
    ]
    lines += [f"    {{{cpp_text(t)}, {cpp_text(s)}}}," for t, s in texts]
    lines += [
        "}};",
        "",
        "// Reviewed phrases whose characters alone would convert otherwise; sorted.",
        f"constexpr std::array<SimplifiedPair, {len(phrases)}> kPhrases{{{{",
    ]
    lines += [f"    {{{cpp_text(t)}, {cpp_text(s)}}}," for t, s in phrases]
    lines += [
        "}};",
        "",
        "// Every character that converts on its own: traditional, simplified; sorted.",
        f"constexpr std::array<SimplifiedCharacterPair, {len(characters)}> kCharacters{{{{",
    ]
    row = []
    for t, s in characters:
        row.append(f"{{{cpp_character(t)}, {cpp_character(s)}}}")
        if len(row) == 8:
            lines.append("    " + ", ".join(row) + ",")
            row = []
    if row:
        lines.append("    " + ", ".join(row) + ",")
    lines += [
        "}};",
        "// clang-format on",
        "",
        "}  // namespace",
        "",
        "const std::span<const SimplifiedPair> SimplifiedTexts{kTexts};",
        "const std::span<const SimplifiedPair> SimplifiedPhrases{kPhrases};",
        "const std::span<const SimplifiedCharacterPair> SimplifiedCharacters{kCharacters};",
        "",
        "}  // namespace twf",
        "",
    ]
    return "\n".join(lines)


def generate(root):
    reviewed = read_reviewed(os.path.join(HERE, "reviewed.tsv"))
    fixed = collect_texts(root, OUTPUT)
    slots, patterns = read_composed(root, os.path.join(HERE, "composed.txt"))
    composed = {}
    for pattern, where in patterns:
        for text in expand(pattern, slots, where):
            if text not in fixed:
                composed.setdefault(text, f"{where} ({pattern})")
    corpus = dict(fixed)
    corpus.update(composed)
    order = sorted(corpus)
    phrase_level = dict(zip(order, opencc(order)))

    # The character map: each character as OpenCC converts it alone, one to one within the Basic
    # Multilingual Plane, with the reviewed single characters put in.
    alone = all_characters()
    characters = {}
    for t, s in zip(alone, opencc(alone)):
        if s != t and len(s) == 1 and units(s) == 1:
            characters[t] = s
    for t, (s, _) in reviewed.items():
        if len(t) == 1:
            if s == t:
                characters.pop(t, None)
            else:
                characters[t] = s
    # A few of OpenCC's characters go to one that converts again (薴 苧 苎): each goes to the end of
    # its chain, so that a simplified text is never converted a second time.
    for t in list(characters):
        seen = {t}
        while characters[t] in characters and characters[t] not in seen:
            seen.add(characters[t])
            characters[t] = characters[characters[t]]
    # Phrases the program needs at run time: the reviewed ones its characters alone would get wrong.
    phrases = {t: s for t, (s, _) in reviewed.items()
               if len(t) > 1 and convert_by_characters(t, characters, {}) != s}

    problems = []
    results = {}
    for text in order:
        converted = phrase_level[text]
        if units(converted) != units(text) or len(converted) != len(text):
            problems.append(f"{corpus[text]}: 「{text}」 becomes 「{converted}」, which is not one character for one; "
                            "review its phrase in reviewed.tsv")
            continue
        wanted, unreviewed = reviewed_form(text, converted, reviewed)
        for c in unreviewed:
            problems.append(f"{corpus[text]}: 「{text}」 has {c}, whose simplified form depends on its sense; "
                            "add the reviewed form of its word to reviewed.tsv")
        by_characters = convert_by_characters(text, characters, phrases)
        if by_characters != wanted:
            problems.append(f"{corpus[text]}: 「{text}」 is 「{wanted}」 phrase by phrase but 「{by_characters}」 "
                            "character by character; add the phrase's reviewed form to reviewed.tsv")
        results[text] = wanted
    if problems:
        sys.exit("\n".join(problems))

    texts = sorted(((t, results[t]) for t in fixed if results[t] != t), key=lambda p: utf16_key(p[0]))
    phrase_rows = sorted(phrases.items(), key=lambda p: utf16_key(p[0]))
    character_rows = sorted(characters.items(), key=lambda p: utf16_key(p[0]))
    changed_characters = sum(1 for t, s in texts for a, b in zip(t, s) if a != b)
    counts = (f"{len(fixed)} fixed texts, {len(texts)} of them change ({changed_characters} characters); "
              f"{len(composed)} composed texts checked;\n// {len(phrase_rows)} phrases; {len(character_rows)} characters.")
    return write_table(texts, phrase_rows, character_rows, counts), counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="fail when the committed table is out of date")
    args = parser.parse_args()
    table, counts = generate(REPOSITORY)
    path = os.path.join(REPOSITORY, OUTPUT)
    if args.check:
        with open(path, encoding="utf-8") as f:
            committed = f.read()
        if committed != table:
            old, new = set(committed.split("\n")), set(table.split("\n"))
            changed = [f"  new: {line.strip()}" for line in table.split("\n") if line not in old]
            changed += [f"  gone: {line.strip()}" for line in committed.split("\n") if line not in new]
            sys.exit(f"{OUTPUT} is out of date; the texts of the program are now:\n" + "\n".join(changed[:20]) +
                     ("\n  …" if len(changed) > 20 else "") +
                     "\nrun python3 tools/simplified/generate_simplified_tables.py and commit its table")
        print(f"{OUTPUT} is up to date: " + counts.replace("\n// ", " "))
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(table)
    print(f"wrote {OUTPUT}: " + counts.replace("\n// ", " "))


if __name__ == "__main__":
    main()
