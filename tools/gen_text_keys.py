#!/usr/bin/python3
"""Generates the text-key enum and the Resources accessors from the text tables.

The English table decides the keys and their order; the German table must hold exactly the same
keys. Every key becomes a TextKey enumerator and, unless it is only read through the shared
instance, one static accessor of Resources, so code that names a key the tables lack does not
compile.
"""

import argparse
import json
import keyword
import re
import sys

IDENTIFIER = re.compile(r"^[A-Z][A-Za-z0-9_]*$")
# Members that Resources declares by hand; a key of the same name would hide them.
RESERVED = {"Language", "Text", "Format", "Count"}


def fail(message):
    print(f"gen_text_keys: {message}", file=sys.stderr)
    sys.exit(1)


def load_table(path):
    def no_duplicates(pairs):
        seen = {}
        for key, value in pairs:
            if key in seen:
                fail(f"{path}: key {key} appears twice")
            seen[key] = value
        return pairs

    with open(path, encoding="utf-8") as handle:
        try:
            pairs = json.load(handle, object_pairs_hook=no_duplicates)
        except json.JSONDecodeError as error:
            fail(f"{path}: {error}")
    if not isinstance(pairs, list):
        fail(f"{path}: the table must be one JSON object of key to text")
    for key, value in pairs:
        if not isinstance(value, str):
            fail(f"{path}: the text of {key} is not a string")
    return pairs


def cpp_string(text):
    return 'u"' + text + '"'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--en", required=True)
    parser.add_argument("--de", required=True)
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--instance-only", nargs="*", default=[])
    args = parser.parse_args()

    english = load_table(args.en)
    german = load_table(args.de)
    keys = [key for key, _ in english]
    for key in keys:
        if not IDENTIFIER.match(key) or keyword.iskeyword(key) or key in RESERVED:
            fail(f"{args.en}: {key} cannot be a C++ member name")
    missing_de = sorted(set(keys) - {key for key, _ in german})
    missing_en = sorted({key for key, _ in german} - set(keys))
    if missing_de or missing_en:
        fail(f"the tables differ: only English {missing_de}, only German {missing_en}")
    for key in args.instance_only:
        if key not in keys:
            fail(f"instance-only key {key} is not in the tables")

    header = [
        "// Generated from the text tables by tools/gen_text_keys.py; do not edit.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <string_view>",
        "",
        "namespace vellora {",
        "",
        "enum class TextKey : int",
        "{",
    ]
    header += [f"    {key}," for key in keys]
    header += [
        "};",
        "",
        f"inline constexpr int TextKeyCount = {len(keys)};",
        "",
        "// The key names in table order, indexed by TextKey.",
        "inline constexpr std::array<std::u16string_view, TextKeyCount> TextKeyNames = {",
    ]
    header += [f"    {cpp_string(key)}," for key in keys]
    header += ["};", "", "} // namespace vellora", ""]

    accessors = ["// Generated from the text tables by tools/gen_text_keys.py; do not edit."]
    accessors += [
        f"static QString {key}() {{ return Text(TextKey::{key}); }}"
        for key in keys
        if key not in args.instance_only
    ]
    accessors.append("")

    write(f"{args.out_dir}/textkeys.h", "\n".join(header))
    write(f"{args.out_dir}/resourceaccessors.inc", "\n".join(accessors))


def write(path, content):
    # Leave an unchanged file untouched so that dependent objects are not rebuilt.
    try:
        with open(path, encoding="utf-8") as handle:
            if handle.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(content)


if __name__ == "__main__":
    main()
