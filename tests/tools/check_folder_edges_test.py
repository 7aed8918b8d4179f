"""The folder-edge check on tiny trees: each case writes a table and a few files, and names the
faults the check must report (by a word of each), or none."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "checks"))
from check_folder_edges import check  # noqa: E402

TABLE = """
common:
models: common
viewmodels/common: common models
viewmodels/courses: common viewmodels/common
viewmodels/students: viewmodels/common !viewmodels/courses
tests/models: *
"""

CASES = [
    # (name, table, {file: text}, words the faults must hold, in order; empty: passes)
    ("an allowed edge passes", TABLE,
     {"models/course.h": '#include "common/text.h"\n', "common/text.h": ""}, []),
    ("an include within a folder passes", TABLE,
     {"viewmodels/courses/a.cpp": '#include "viewmodels/courses/b.h"\n', "viewmodels/courses/b.h": ""}, []),
    ("a base that includes a feature fails", TABLE,
     {"viewmodels/common/base.cpp": '#include "viewmodels/courses/course.h"\n',
      "viewmodels/courses/course.h": ""},
     ["viewmodels/common/base.cpp:1: viewmodels/common may not include viewmodels/courses/course.h"]),
    ("a lower folder that includes a higher one fails", TABLE,
     {"common/text.cpp": '\n#include "models/course.h"\n', "models/course.h": ""},
     ["common/text.cpp:2: common may not include models/course.h"]),
    ("a marked back edge passes", TABLE,
     {"viewmodels/students/s.cpp": '#include "viewmodels/courses/c.h"\n', "viewmodels/courses/c.h": ""}, []),
    ("a folder the table does not name fails", TABLE,
     {"platform/file.cpp": '#include "common/text.h"\n', "common/text.h": ""},
     ["platform/file.cpp:1: its folder platform has no line"]),
    ("a folder of everything passes", TABLE,
     {"tests/models/t.cpp": '#include "models/course.h"\n#include "viewmodels/courses/c.h"\n',
      "models/course.h": "", "viewmodels/courses/c.h": ""}, []),
    ("includes of no file of the tree are not edges", TABLE,
     {"common/text.cpp": '#include <QString>\n#include "text.moc"\n#include "models/absent.h"\n'}, []),
    ("a table with a pair both ways and no mark fails",
     "common: models\nmodels: common\n", {}, ["common and models may include each other"]),
    ("a table with a circle of three and no mark fails",
     "a: b\nb: c\nc: a\n", {}, ["a -> b -> c -> a may include one another in a circle"]),
    ("a circle with a marked edge passes", "a: b\nb: c\nc: !a\n", {}, []),
    ("a table edge to a folder without a line fails",
     "common: core\n", {}, ["common may include core, which has no line"]),
    ("a folder listed twice fails", "common:\ncommon:\n", {}, ["common is listed twice"]),
]


class FolderEdges(unittest.TestCase):
    def test_cases(self):
        for name, table, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                for relative, text in files.items():
                    path = root / relative
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_text(text, encoding="utf-8")
                table_path = root / "edges.txt"
                table_path.write_text(table, encoding="utf-8")
                faults = check(root, table_path)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, words in zip(faults, expected):
                    self.assertIn(words, fault)


if __name__ == "__main__":
    unittest.main()
