"""Builders for user-interface objects: every UI object's transform is a RectTransform."""

from scenefile import asset, comp, obj, ref

STRETCH = ((0, 0), (1, 1))
FONT = "DejaVu Sans"
PANEL = "textures/sprites/Panel"


def ui(name, anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(0, 0), pos=(0, 0),
       components=None, children=None, active=None):
    rect = comp("RectTransform", anchorMin=list(anchor_min),
                anchorMax=list(anchor_max if anchor_max is not None else anchor_min),
                pivot=list(pivot), sizeDelta=list(size), anchoredPosition=list(pos))
    return obj(name, components=[rect] + (components or []), children=children, active=active,
               layer="UI")


def stretched(name, components=None, children=None, active=None):
    return ui(name, STRETCH[0], STRETCH[1], components=components, children=children, active=active)


# The part of a page clear of notches and rounded corners: what a page shows lies in it, only
# backdrops reach the screen's edges. A SafeAreaHelper on the canvas fits it at start.
SAFE = "Safe"


def safe_area(children):
    return stretched(SAFE, children=children)


def safe_area_helpers(page_paths):
    """One helper per page, on the canvas, which stays active while pages come and go."""
    return [comp("SafeAreaHelper", _screenRect=ref(p + "/" + SAFE, "RectTransform"))
            for p in page_paths]


def canvas_scaler():
    # Expand: the 1080 x 1920 layout is whole on every shape, 9:16 to 9:21 phones (taller canvas)
    # and 3:4 tablets (wider canvas); anchors hand the extra room to the space between.
    return {"scaleMode": "ScaleWithScreenSize", "screenMatchMode": "Expand",
            "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}


def image(color, sprite=None, raycast=True, fill=None):
    """`fill` gives a filled image's (method, origin, amount)."""
    c = comp("UiImage", color=color, raycastTarget=raycast)
    if sprite:
        c["sprite"] = asset(sprite)
    if fill:
        method, origin, amount = fill
        c.update({"imageType": "Filled", "fillMethod": method, "fillOrigin": origin,
                  "fillAmount": amount})
    return c


def text(value, size, color="#FFFFFFFF", alignment="MiddleCenter", bold=True):
    return comp("Text", color=color, raycastTarget=False, text=value, fontFamily=FONT,
                fontStyle="Bold" if bold else "Regular", fontSize=size, alignment=alignment,
                horizontalOverflow="Wrap", verticalOverflow="Overflow")


# Labels over the scene carry a dark outline, so they read on sky, sand and asphalt alike.
OUTLINE_COLOR = "#0A1420E6"


def outline(distance, color=OUTLINE_COLOR):
    return comp("TextEffect", effectStyle="Outline", effectColor=color,
                effectDistance=[distance, -distance])


def label(name, value, size, anchor, box, pos=(0, 0), color="#FFFFFFFF", bold=True, edge=None):
    """`edge`: the outline's width in canvas units, for a label that stands on the scene."""
    components = [text(value, size, color, bold=bold)]
    if edge:
        components.append(outline(edge))
    return ui(name, anchor, size=box, pos=pos, components=components)


def button(name, caption, anchor, box, pos, color, path, pivot=(0.5, 0.5), font_size=64):
    """A rounded button with a caption; `path` is the button's own path in the file."""
    return ui(name, anchor, pivot=pivot, size=box, pos=pos, components=[
        image(color, PANEL),
        comp("Button", targetGraphic=ref(path, "UiImage"), pressedColor="#D0D0D0FF"),
    ], children=[stretched("Caption", components=[text(caption, font_size)])])
