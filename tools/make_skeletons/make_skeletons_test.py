#!/usr/bin/env python3
"""Bad input to the skeleton generator: it names the file and the part, exits non-zero and leaves
the committed files as they were. Needs rsvg-convert for the cases that get as far as rendering."""
import io
import json
import os
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_skeletons  # noqa: E402

GOOD_SVG = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="-50 -50 100 100">'
            '<g id="ball"><circle class="orange" cx="0" cy="0" r="40"/><circle class="hi" cx="-15" cy="-15" r="8"/></g>'
            '<g id="spare"><rect class="leaf" x="-40" y="-40" width="80" height="80"/></g></svg>')


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def skeleton(**part):
    p = {"name": "Ball", "group": "ball", "size": [100, 100]}
    p.update(part)
    p = {k: v for k, v in p.items() if v is not None}
    return {"name": "toy", "art": "toy", "parts": [p],
            "animations": [{"name": "Idle", "duration": 1.0, "motions": [{"bone": "Ball", "motion": "pulse"}]}]}


class Fixture(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.art = os.path.join(self.dir, "art")
        self.out = os.path.join(self.dir, "skeletons")
        os.makedirs(self.art)
        os.makedirs(self.out)
        self.table = os.path.join(self.out, "skeletons.json")
        self.addCleanup(shutil.rmtree, self.dir)

    def run_tool(self, sk, svg=GOOD_SVG, check=False, env_rsvg=None):
        with open(self.table, "w") as f:
            json.dump({"skeletons": [sk]}, f)
        with open(os.path.join(self.art, "toy.svg"), "w") as f:
            f.write(svg)
        old = os.environ.get("RSVG_CONVERT")
        if env_rsvg is not None:
            os.environ["RSVG_CONVERT"] = env_rsvg
        err, out = io.StringIO(), io.StringIO()
        try:
            with redirect_stderr(err), redirect_stdout(out):
                rc = make_skeletons.main(["--table", self.table, "--art", self.art] + (["--check"] if check else []))
        finally:
            if old is None:
                os.environ.pop("RSVG_CONVERT", None)
            else:
                os.environ["RSVG_CONVERT"] = old
        return rc, err.getvalue(), out.getvalue()

    def committed(self):
        return {f: read(os.path.join(self.out, f)) for f in sorted(os.listdir(self.out))}


@unittest.skipIf(shutil.which("rsvg-convert") is None, "skipped: rsvg-convert not installed")
class WithRenderer(Fixture):
    def test_good_art_writes_a_tight_page_then_checks_clean(self):
        rc, err, out = self.run_tool(skeleton())
        self.assertEqual(rc, 0, err)
        atlas = read(os.path.join(self.out, "toy.atlas"), "r")
        self.assertIn("size: 64, 64\n", atlas)  # 50x50 region + padding: no empty half
        self.assertIn("Ball\nbounds: 0, 0, 50, 50\n", atlas)
        self.assertIn("page fill", out)
        w, h, rows = make_skeletons.decode_png(read(os.path.join(self.out, "toy.png")), "toy")
        centre = rows[25][25 * 4:25 * 4 + 4]
        self.assertEqual(centre[3], 255, "the ball is drawn")
        self.assertEqual(rows[60][60 * 4 + 3], 0, "outside the region stays clear")
        self.assertEqual(self.run_tool(skeleton(), check=True)[0], 0)
        rc, err, _ = self.run_tool(skeleton(group="spare"), check=True)
        self.assertEqual(rc, 1)
        self.assertIn("toy.png: differs", err)

    def test_a_skin_draws_its_part_from_another_group(self):
        sk = skeleton()
        sk["skins"] = [{"name": "Leafy", "groups": {"Ball": "spare"}}]
        rc, err, _ = self.run_tool(sk)
        self.assertEqual(rc, 0, err)
        self.assertIn("Ball_Leafy\nbounds: 52, 0, 50, 50\n", read(os.path.join(self.out, "toy.atlas"), "r"))
        doc = json.loads(read(os.path.join(self.out, "toy.json")))
        self.assertEqual(doc["skins"][1]["attachments"], {"Ball": {"Ball": {
            "name": "Ball_Leafy", "path": "Ball_Leafy", "width": 100, "height": 100}}})

    def test_bad_input_names_file_and_part_and_keeps_the_good_files(self):
        self.assertEqual(self.run_tool(skeleton())[0], 0)
        good = self.committed()
        cases = [
            ("absent group", skeleton(group="nose"), GOOD_SVG, None, ["toy.svg", "'Ball'", "'nose'"]),
            ("part with no group", skeleton(group=None), GOOD_SVG, None, ["toy.svg", "'Ball'", "names no SVG group"]),
            ("malformed svg", skeleton(), GOOD_SVG[:-6], None, ["toy.svg", "malformed SVG"]),
            ("renderer missing", skeleton(), GOOD_SVG, "no-such-rsvg-convert", ["toy.svg", "'Ball'", "not installed"]),
            ("too big for a page", skeleton(size=[5000, 100]), GOOD_SVG, None, ["toy", "2048x2048"]),
        ]
        for label, sk, svg, rsvg, wants in cases:
            with self.subTest(label):
                rc, err, _ = self.run_tool(sk, svg, env_rsvg=rsvg)
                self.assertEqual(rc, 1)
                for w in wants:
                    self.assertIn(w, err)
                self.assertEqual(self.committed().keys() - {"skeletons.json"}, good.keys() - {"skeletons.json"})
                for f in good:
                    if f != "skeletons.json":
                        self.assertEqual(self.committed()[f], good[f], f)


class WithoutRenderer(Fixture):
    def test_check_skips_the_art_and_still_checks_placeholders(self):
        placeholder = {"name": "box", "parts": [{"name": "Box", "shape": "rect", "size": [40, 40]}],
                       "animations": [{"name": "Idle", "duration": 1.0}]}
        with open(self.table, "w") as f:
            json.dump({"skeletons": [placeholder, skeleton()]}, f)
        with open(os.path.join(self.art, "toy.svg"), "w") as f:
            f.write(GOOD_SVG)
        os.environ["RSVG_CONVERT"] = "no-such-rsvg-convert"
        try:
            err, out = io.StringIO(), io.StringIO()
            with redirect_stderr(err), redirect_stdout(out):
                rc = make_skeletons.main(["--table", self.table, "--art", self.art, "--check"])
        finally:
            os.environ.pop("RSVG_CONVERT", None)
        self.assertEqual(rc, 1, "the placeholder was never generated, so it differs")
        self.assertIn("box.png: differs", err.getvalue())
        self.assertIn("skipped: rsvg-convert not installed", out.getvalue())
        self.assertNotIn("toy", err.getvalue())


if __name__ == "__main__":
    unittest.main()
