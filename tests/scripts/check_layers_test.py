#!/usr/bin/python3
"""Plants includes in a scratch tree laid out by the real layer table and checks that
scripts/check_layers refuses exactly the ones pointing up a layer."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(REPO, "scripts", "check_layers")

# (file that includes, what it includes, whether the check lets it pass)
CASES = [
    ("src/client/ui/panel.cpp", '"client/client.h"', False),
    ("src/client/ui/panel.cpp", '"client/network_handler.h"', False),
    ("src/client/world/props/sign.cpp", '"client/input/click_handler.h"', False),
    ("src/client/cutscenes/player.cpp", '"client/debug/input_script.h"', False),
    ("src/shared/rules.cpp", '"platform/render/canvas.h"', False),
    ("src/shared/rules.cpp", '"services/main.h"', False),
    ("src/platform/core/node.cpp", '"shared/constants.h"', False),
    ("src/platform/render/canvas.cpp", '"platform/ui/control.h"', False),
    ("src/services/main.cpp", '"client/ui/login_screen.h"', False),
    ("src/platform/ui/gui.cpp", "<SDL.h>", False),
    ("src/shared/rules.cpp", "<SDL2/SDL.h>", False),
    ("src/client/client.cpp", "<SDL.h>", False),
    ("src/client/ui/panel.cpp", '"nowhere/thing.h"', False),
    # Downward and sideways includes pass.
    ("src/client/client.cpp", '"client/ui/login_screen.h"', True),
    ("src/client/input/click_handler.cpp", '"client/world/zone_renderer.h"', True),
    ("src/client/ui/panel.cpp", '"client/vfx/wisp_orb.h"', True),
    ("src/client/ui/panel.cpp", '"client/cutscenes/cutscene_host.h"', True),
    ("src/client/world/props/sign.cpp", '"client/world/zone.h"', True),
    ("src/services/main.cpp", '"platform/render/canvas.h"', True),
    ("src/platform/render/canvas.cpp", "<SDL.h>", True),
    ("src/platform/audio/mixer.cpp", "<SDL_mixer.h>", True),
    ("src/app/main.cpp", '"client/client.h"', True),
    ("src/shared/rules.cpp", "<vector>", True),
]


def run_check(root):
    return subprocess.run([CHECK, "--root", root], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.root, "cmake"))
        shutil.copy(os.path.join(REPO, "cmake", "layers.txt"), os.path.join(self.root, "cmake"))

    def tearDown(self):
        shutil.rmtree(self.root)

    def plant(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def test_each_planted_include(self):
        for rel, include, passes in CASES:
            with self.subTest(file=rel, include=include):
                shutil.rmtree(os.path.join(self.root, "src"), ignore_errors=True)
                self.plant(rel, f"// planted\n#include {include}\nint x;\n")
                result = run_check(self.root)
                self.assertEqual(result.returncode == 0, passes, result.stdout + result.stderr)
                if not passes:
                    self.assertIn(f"{rel}:2:", result.stdout)

    def test_one_upward_include_among_clean_files_fails(self):
        self.plant("src/client/client.cpp", '#include "client/ui/hud.h"\n')
        self.plant("src/client/ui/hud.h", '#pragma once\n#include "platform/ui/control.h"\n')
        self.plant("src/client/ui/hud.cpp", '#include "client/ui/hud.h"\n#include "client/client.h"\n')
        result = run_check(self.root)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(result.stdout.splitlines(),
                         ['src/client/ui/hud.cpp:2: client_views includes "client/client.h" of '
                          "client_lib, a layer it does not link"])

    def test_file_outside_every_layer_fails(self):
        self.plant("src/tools/thing.cpp", "int x;\n")
        result = run_check(self.root)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("src/tools/thing.cpp: belongs to no layer", result.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
