"""The pause button on the gameplay page, the pause panel and the settings panel over the
pages, and the GamePause service that drives them."""

from scenefile import comp, obj, ref
from ui import SAFE, button, image, label, stretched, ui

GREEN = "#3FB950FF"
ORANGE = "#F08A24FF"
BLUE = "#3C8DDEFF"
DIM = "#0A1420B0"
INK = "#1D2A3AFF"

PAUSE_PANEL = "UI/PausePanel"
SETTINGS_PANEL = "UI/SettingsPanel"
GREY = "#8A94A6FF"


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


def open_settings():
    return comp("OpenSettingsButton", _settingsPanel=ref(SETTINGS_PANEL, "SettingsPanel"))


def settings_button():
    """Top right of the tap-to-start page's safe area, clear of the title."""
    path = "UI/TapToStartPage/" + SAFE + "/SettingsButton"
    node = button("SettingsButton", "Settings", (1, 1), (280, 110), (-30, -30), "#1D2A3AB0",
                  path, pivot=(1, 1), font_size=44)
    node["components"].append(open_settings())
    return node


def panel_box(name, path, heading, height, children):
    """A dimmed screen with a rounded box in the middle; the dim takes the taps under it."""
    return stretched(name, active=False, components=[image(DIM)], children=[
        ui("Box", size=(900, height), components=[image("#FFFFFFFF")], children=[
            label("Heading", heading, 80, (0.5, 1), (840, 130), pos=(0, -90), color=INK),
        ] + children),
    ])


def pause_panel():
    box = PAUSE_PANEL + "/Box"
    resume = button("ResumeButton", "Resume", (0.5, 1), (620, 150), (0, -260), GREEN,
                    box + "/ResumeButton", font_size=64)
    resume["components"].append(comp("PauseButton", _isPaused=False))
    settings = button("SettingsButton", "Settings", (0.5, 1), (620, 150), (0, -440), BLUE,
                      box + "/SettingsButton", font_size=64)
    settings["components"].append(open_settings())
    node = panel_box("PausePanel", PAUSE_PANEL, "Paused", 800, [
        resume,
        settings,
        button("RestartButton", "Restart level", (0.5, 1), (620, 150), (0, -620), ORANGE,
               box + "/RestartButton", font_size=64),
    ])
    node["components"].append(comp(
        "PausePanel",
        _resumeButton=ref(box + "/ResumeButton", "Button"),
        _settingsButton=ref(box + "/SettingsButton", "Button"),
        _restartButton=ref(box + "/RestartButton", "Button"),
        _settingsPanel=ref(SETTINGS_PANEL, "SettingsPanel")))
    return node


def settings_panel():
    box = SETTINGS_PANEL + "/Box"
    rows = [("Sound", -260), ("Music", -440), ("Vibration", -620)]
    toggles = [button(name + "Button", name + ": On", (0.5, 1), (620, 150), (0, y), GREEN,
                      box + "/" + name + "Button", font_size=64) for name, y in rows]
    node = panel_box("SettingsPanel", SETTINGS_PANEL, "Settings", 980, toggles + [
        button("BackButton", "Back", (0.5, 1), (420, 130), (0, -820), GREY,
               box + "/BackButton", font_size=56),
    ])
    fields = {}
    for name, _ in rows:
        key = name[0].lower() + name[1:]
        fields["_%sButton" % key] = ref(box + "/" + name + "Button", "Button")
        fields["_%sText" % key] = ref(box + "/" + name + "Button/Caption", "Text")
    node["components"].append(comp("SettingsPanel",
                                   _backButton=ref(box + "/BackButton", "Button"), **fields))
    return node


def find(node, name):
    for child in node.get("children", []):
        if child.get("name") == name:
            return child
    raise KeyError(name)


def add_panels(interface):
    """Hooks the panels into the UI tree: the pause button on the gameplay page's safe area,
    the settings button on the tap-to-start page's, and the panels (in the middle of the screen)
    over every page and the tutorial."""
    find(find(interface, "GameplayPage"), SAFE).setdefault("children", []).append(pause_button())
    find(find(interface, "TapToStartPage"), SAFE).setdefault("children", []).append(
        settings_button())
    children = interface["children"]
    at = next(i for i, c in enumerate(children) if c.get("name") == "Templates")
    children[at:at] = [pause_panel(), settings_panel()]
    return interface
