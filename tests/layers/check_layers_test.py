#!/usr/bin/env python3
"""The layers check on small trees of its own: a clean tree passes, an upward include and a cycle
between two folders of one layer fail, each named by its file and line."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        r = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return r.returncode, r.stdout


class CheckLayers(unittest.TestCase):
    def test_includes_down_the_layers_pass(self):
        code, out = run({"src/ui/Panel.cpp": '#include "ui/Panel.h"\n#include "flow/Game.h"\n#include "core/Cell.h"\n',
                         "src/flow/Game.cpp": '#include <vector>\n#include "board/Board.h"\n',
                         "app/main.cpp": '#include "Options.h"\n#include "scenes/Main.h"\n'})
        self.assertEqual(code, 0, out)

    def test_an_upward_include_names_its_file_and_line(self):
        code, out = run({"src/board/Board.cpp": '#include "board/Board.h"\n\n#include "ui/AudioManager.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("src/board/Board.cpp:3", out)
        self.assertIn("ui/AudioManager.h", out)

    def test_a_cycle_within_a_layer_names_both_includes(self):
        code, out = run({"src/cards/Card.cpp": '#include "player/Prisoner.h"\n',
                         "src/player/Prisoner.cpp": '#include "cards/Card.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("cycle", out)
        self.assertIn("src/cards/Card.cpp:1", out)
        self.assertIn("src/player/Prisoner.cpp:1", out)

    def test_the_games_service_may_use_the_game_and_not_the_other_way(self):
        code, out = run({"server/verify/Verifier.cpp": '#include "server/verify/Verifier.h"\n#include "app/Session.h"\n',
                         "app/Session.cpp": '#include "Session.h"\n'})
        self.assertEqual(code, 0, out)
        code, out = run({"app/Session.cpp": '#include "server/verify/Verifier.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("app/Session.cpp:1", out)

    def test_a_folder_in_no_layer_is_named(self):
        code, out = run({"src/extra/Thing.cpp": '#include "core/Cell.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("extra", out)


if __name__ == "__main__":
    unittest.main()
