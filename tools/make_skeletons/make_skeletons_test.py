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

    def packed(self, parts, svg):
        """Atlas lines and decoded page of a textureScale-1 skeleton made of `parts`."""
        sk = skeleton()
        sk["parts"], sk["textureScale"] = parts, 1
        rc, err, _ = self.run_tool(sk, svg)
        self.assertEqual(rc, 0, err)
        atlas = read(os.path.join(self.out, "toy.atlas"), "r")
        return atlas, make_skeletons.decode_png(read(os.path.join(self.out, "toy.png")), "toy")

    def test_parts_fill_free_corners_a_shelf_would_leave(self):
        # A tall part beside two short ones stacked: one 128x128 page, not two shelves.
        svg = GOOD_SVG.replace("</svg>", '<g id="tall"><rect class="leaf" x="-40" y="-52" width="80" height="104"/></g></svg>')
        parts = [{"name": "Tall", "group": "tall", "size": [100, 124]},
                 {"name": "A", "group": "spare", "size": [22, 58]}, {"name": "B", "group": "spare", "size": [22, 58]}]
        atlas, _ = self.packed(parts, svg)
        self.assertIn("size: 128, 128\n", atlas)
        self.assertIn("A\nbounds: 102, 0, 22, 58\n", atlas)
        self.assertIn("B\nbounds: 102, 60, 22, 58\n", atlas)
        self.assertNotIn("rotate", atlas, "nothing is turned when all fit upright")

    def test_a_part_is_turned_only_to_fit_a_smaller_page(self):
        # The mark fills the top left of a 20x120 part; stored a quarter turn counter-clockwise,
        # the picture's top goes to the left of the page and its left to the bottom.
        svg = GOOD_SVG.replace("</svg>", '<g id="mark"><rect class="leaf-shade" x="-10" y="-60" width="10" height="60"/></g>'
                                         '<g id="bar"><rect class="leaf-shade" x="-60" y="-15" width="120" height="30"/></g></svg>')
        parts = [{"name": "Bar", "group": "bar", "size": [120, 30]}, {"name": "Mark", "group": "mark", "size": [20, 120]}]
        atlas, (w, h, rows) = self.packed(parts, svg)
        self.assertEqual((w, h), (128, 64), "upright they would need a 128x128 page")
        self.assertIn("Mark\nbounds: 0, 32, 20, 120\nrotate: 90\n", atlas)
        self.assertNotIn("Bar\nbounds: 0, 0, 120, 30\nrotate", atlas)

        def alpha(x, y):
            return rows[y][x * 4 + 3]

        self.assertEqual(alpha(10, 32 + 15), 255, "picture top left: page left, bottom half")
        self.assertEqual(alpha(10, 32 + 4), 0, "picture top right: page left, top half")
        self.assertEqual(alpha(100, 32 + 15), 0, "picture bottom: page right")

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


@unittest.skipIf(shutil.which("rsvg-convert") is None, "skipped: rsvg-convert not installed")
class TablesAndTimelines(Fixture):
    """Area tables beside the main one, rows built on others, alternative drawings and keys."""

    def write(self, main_rows, extra=None):
        with open(self.table, "w") as f:
            json.dump({"skeletons": main_rows}, f)
        with open(os.path.join(self.art, "toy.svg"), "w") as f:
            f.write(GOOD_SVG)
        if extra is not None:
            os.makedirs(os.path.join(self.out, "tables"), exist_ok=True)
            for fname, rows in extra.items():
                with open(os.path.join(self.out, "tables", fname), "w") as f:
                    json.dump({"skeletons": rows}, f)

    def tool(self, *args):
        err, out = io.StringIO(), io.StringIO()
        with redirect_stderr(err), redirect_stdout(out):
            rc = make_skeletons.main(["--table", self.table, "--art", self.art] + list(args))
        return rc, err.getvalue()

    def test_area_tables_like_and_only(self):
        menu = {"name": "menu_toy", "like": "toy",
                "animations": [{"name": "Hello", "duration": 1.0, "motions": [{"bone": "Ball", "motion": "sway"}]}]}
        self.write([skeleton()], {"menus.json": [menu]})
        rc, err = self.tool()
        self.assertEqual(rc, 0, err)
        doc = json.loads(read(os.path.join(self.out, "menu_toy.json")))
        self.assertEqual([sl["name"] for sl in doc["slots"]], ["Ball"], "the parts come from the row it is like")
        self.assertEqual(list(doc["animations"]), ["Hello"], "the animations are its own")
        self.assertEqual(read(os.path.join(self.out, "menu_toy.png")), read(os.path.join(self.out, "toy.png")))

        # --only rebuilds what it names and leaves every other file as it was.
        before = read(os.path.join(self.out, "toy.json"))
        sk = skeleton()
        sk["animations"][0]["duration"] = 2.0
        self.write([sk], {"menus.json": [menu]})
        self.assertEqual(self.tool("--only", "menu_toy")[0], 0)
        self.assertEqual(read(os.path.join(self.out, "toy.json")), before)
        self.assertEqual(self.tool("--check")[0], 1, "check still covers every table")
        rc, err = self.tool("--only", "nobody")
        self.assertEqual(rc, 1)
        self.assertIn("nobody", err)

    def test_bad_tables_name_the_files(self):
        cases = [
            ("defined twice", [skeleton()], {"a.json": [skeleton()]}, ["'toy'", "skeletons.json", "a.json"]),
            ("like nobody", [skeleton()], {"a.json": [{"name": "x", "like": "ghost", "animations": []}]},
             ["a.json", "'ghost'"]),
            ("not a table", [skeleton()], {"a.json": {"nope": 1}}, ["a.json", "skeletons"]),
        ]
        for label, main_rows, extra, wants in cases:
            with self.subTest(label):
                shutil.rmtree(os.path.join(self.out, "tables"), ignore_errors=True)
                self.write(main_rows, {})
                path = os.path.join(self.out, "tables", "a.json")
                with open(path, "w") as f:
                    json.dump(extra["a.json"] if isinstance(extra["a.json"], dict) else {"skeletons": extra["a.json"]}, f)
                rc, err = self.tool()
                self.assertEqual(rc, 1)
                for w in wants:
                    self.assertIn(w, err)

    def test_alts_hidden_and_keyed_timelines(self):
        sk = skeleton(alts={"Leafy": "spare"})
        sk["parts"].append({"name": "Shadow", "group": "spare", "size": [40, 40], "hidden": True})
        sk["animations"] = [{"name": "Blink", "duration": 1.0, "motions": [
            {"slot": "Ball", "attachment": [[0, "Leafy"], [0.5, "Ball"], [0.75, None]]},
            {"slot": "Shadow", "color": [[0, "#FFFFFF00"], [1, "#FFFFFF"]]},
            {"bone": "Ball", "rotate": [[0, 0], [0.5, 30, "stepped"], [1, 0]]},
            {"bone": "Ball", "motion": "bounce", "from": 0.5, "to": 1.0, "repeat": 2, "amount": 10}]}]
        self.write([sk])
        rc, err = self.tool()
        self.assertEqual(rc, 0, err)
        doc = json.loads(read(os.path.join(self.out, "toy.json")))
        self.assertIn("Ball_Leafy\nbounds:", read(os.path.join(self.out, "toy.atlas"), "r"))
        self.assertEqual(doc["skins"][0]["attachments"]["Ball"]["Leafy"]["path"], "Ball_Leafy")
        self.assertNotIn("attachment", doc["slots"][1], "a hidden part starts with nothing shown")
        anim = doc["animations"]["Blink"]
        self.assertEqual([k["name"] for k in anim["slots"]["Ball"]["attachment"]], ["Leafy", "Ball", None])
        self.assertEqual(anim["slots"]["Shadow"]["rgba"][1], {"time": 1, "color": "ffffffff"})
        self.assertEqual(anim["bones"]["Ball"]["rotate"][1], {"value": 30, "time": 0.5, "curve": "stepped"})
        ys = [(k.get("time", 0), k["y"]) for k in anim["bones"]["Ball"]["translate"]]
        self.assertEqual(ys, [(0.5, 0), (0.625, 10), (0.75, 0), (0.875, 10), (1.0, 0)], "two bounces in the span")

        # A group of another art file: "file#id".
        with open(os.path.join(self.art, "other.svg"), "w") as f:
            f.write(GOOD_SVG.replace('id="ball"', 'id="pebble"'))
        borrowed = skeleton(group="other#pebble")
        self.write([borrowed])
        rc, err = self.tool()
        self.assertEqual(rc, 0, err)
        for gid, want in (("other#nope", "other.svg: part 'Ball': no group with id 'nope'"),
                          ("ghost#ball", "ghost.svg: no such art file"), ("../x#ball", "names no art file")):
            self.write([skeleton(group=gid)])
            rc, err = self.tool()
            self.assertEqual(rc, 1, gid)
            self.assertIn(want, err)

        bad = [
            ("unknown attachment", {"slot": "Ball", "attachment": [[0, "Nope"]]}, "'Nope'"),
            ("keys out of order", {"bone": "Ball", "rotate": [[0.5, 0], [0.1, 3]]}, "time order"),
            ("span outside", {"bone": "Ball", "motion": "pulse", "from": 0.5, "to": 2}, "from < to <= duration"),
            ("slot of no part", {"slot": "Ghost", "color": [[0, "#FFFFFF"]]}, "'Ghost'"),
        ]
        for label, motion, want in bad:
            with self.subTest(label):
                sk["animations"] = [{"name": "Bad", "duration": 1.0, "motions": [motion]}]
                self.write([sk])
                rc, err = self.tool()
                self.assertEqual(rc, 1)
                self.assertIn(want, err)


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
