"""The pause button on the gameplay page, the pause panel and the settings panel over the
pages, and the GamePause service that drives them."""

from scenefile import comp, obj, ref
from ui import PANEL, SAFE, button, image, label, stretched, ui

GREEN = "#3FB950FF"
ORANGE = "#F08A24FF"
BLUE = "#3C8DDEFF"
DIM = "#0A1420B0"
INK = "#1D2A3AFF"

PAUSE_PANEL = "UI/PausePanel"


def game_pause():
    return obj("GamePause", components=[
        comp("GamePause", _pausePanel=ref(PAUSE_PANEL, "PausePanel")),
    ])


def pause_button():
    """Top middle of the gameplay page, between the test buttons' corners."""
    path = "UI/GameplayPage/" + SAFE + "/PauseButton"
    node = button("PauseButton", "II", (0.5, 1), (120, 120), (0, -20), "#1D2A3AB0", path,
                  pivot=(0.5, 1), font_size=54)
    node["components"].append(comp("PauseButton", _isPaused=True))
    return node


def panel_box(name, path, heading, height, children):
    """A dimmed screen with a rounded box in the middle; the dim takes the taps under it."""
    return stretched(name, active=False, components=[image(DIM)], children=[
        ui("Box", size=(900, height), components=[image("#FFFFFFF5", PANEL)], children=[
            label("Heading", heading, 80, (0.5, 1), (840, 130), pos=(0, -90), color=INK),
        ] + children),
    ])


def pause_panel():
    box = PAUSE_PANEL + "/Box"
    resume = button("ResumeButton", "Resume", (0.5, 1), (620, 150), (0, -260), GREEN,
                    box + "/ResumeButton", font_size=64)
    resume["components"].append(comp("PauseButton", _isPaused=False))
    node = panel_box("PausePanel", PAUSE_PANEL, "Paused", 860, [
        resume,
        button("SettingsButton", "Settings", (0.5, 1), (620, 150), (0, -440), BLUE,
               box + "/SettingsButton", font_size=64),
        button("RestartButton", "Restart level", (0.5, 1), (620, 150), (0, -620), ORANGE,
               box + "/RestartButton", font_size=64),
    ])
    node["components"].append(comp(
        "PausePanel",
        _resumeButton=ref(box + "/ResumeButton", "Button"),
        _settingsButton=ref(box + "/SettingsButton", "Button"),
        _restartButton=ref(box + "/RestartButton", "Button"),
        _settingsPanel=None))
    return node


def find(node, name):
    for child in node.get("children", []):
        if child.get("name") == name:
            return child
    raise KeyError(name)


def add_panels(interface):
    """Hooks the panels into the UI tree: the pause button on the gameplay page's safe area,
    the panels (in the middle of the screen) over every page, before the tutorial, which only
    the first screen shows."""
    find(find(interface, "GameplayPage"), SAFE).setdefault("children", []).append(pause_button())
    children = interface["children"]
    at = next(i for i, c in enumerate(children) if c.get("name") == "Tutorial")
    children[at:at] = [pause_panel()]
    return interface
