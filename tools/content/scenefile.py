"""Builders for the engine's scene and template files: plain dicts, written as JSON."""

import json
import os


def obj(name, components=None, children=None, pos=None, rot=None, scale=None, tag=None,
        layer=None, active=None):
    node = {"name": name}
    if tag is not None:
        node["tag"] = tag
    if layer is not None:
        node["layer"] = layer
    if active is not None:
        node["active"] = active
    transform = transform_of(pos, rot, scale)
    if transform:
        node["transform"] = transform
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def transform_of(pos=None, rot=None, scale=None):
    t = {}
    if pos is not None:
        t["position"] = vec(pos)
    if rot is not None:
        t["rotation"] = vec(rot)
    if scale is not None:
        t["scale"] = vec(scale if isinstance(scale, (list, tuple)) else (scale, scale, scale))
    return t


def include(template, name, pos=None, rot=None, scale=None, overrides=None, active=None):
    """A template instantiated in place; overrides map a path inside it to component fields."""
    node = {"template": template, "name": name}
    if active is not None:
        node["active"] = active
    transform = transform_of(pos, rot, scale)
    if transform:
        node["transform"] = transform
    if overrides:
        node["overrides"] = overrides
    return node


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def asset(name):
    return {"asset": name}


def make(kind, **params):
    m = {"make": kind}
    m.update(params)
    return m


def vec(v):
    return [round(float(x), 4) for x in v]


def hex_color(rgb, alpha=1.0):
    r, g, b = rgb
    return "#%02X%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255),
                                  round(alpha * 255))


def write_json(root, relative, document):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=1)
        f.write("\n")
    return path
