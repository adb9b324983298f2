"""The table files of a generator: its main table, then every area table of one folder beside
it (one file per area of the game), in name order, so every run reads them in the same order."""
import os


def table_files(main, folder, ext):
    """`main`, then each `<folder>/*<ext>` in the main table's folder, sorted by name."""
    paths = [main]
    extra = os.path.join(os.path.dirname(os.path.abspath(main)), folder)
    if os.path.isdir(extra):
        paths += [os.path.join(extra, f) for f in sorted(os.listdir(extra)) if f.endswith(ext)]
    return paths
