"""Building blocks of the content files the generators write (scenes and templates)."""


def obj(name, pos=(0, 0), comps=None, children=None, active=True, scale=None, rot=None, z=None):
    """One object of a scene or template. Keys appear only when they differ from the loader's
    defaults, in a fixed order, so regenerated files stay byte-identical."""
    o = {"name": name, "transform": {"pos": list(pos) + ([z] if z is not None else [])}}
    if scale is not None:
        o["transform"]["scale"] = scale
    if rot is not None:
        o["transform"]["rot"] = rot
    if not active:
        o["active"] = False
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o
