"""The Game scene: controllers, crane, camera rig, light, ground, backgrounds and the screens."""

import crane
import levels
import panels
import scenery
import sounds
from backgrounds import BACKGROUNDS
from scenefile import asset, comp, hex_color, make, obj, ref
from ui import (PANEL, SAFE, button, canvas_scaler, image, label, outline, safe_area,
                safe_area_helpers,
                stretched, text, ui)

FURNITURE = "templates/furniture/"
# Furniture sets per structure type; roofs get none.
FURNITURE_DATAS = [
    ("Rooms", "Room", ["Bedroom", "Kitchen", "LivingRoom", "Study", "Nursery"]),
    ("Garages", "Garage", ["GarageCars", "GarageWorkshop", "GarageStorage"]),
    ("Round towers", "Rounded", ["TowerBedroom", "TowerStudy", "TowerLibrary"]),
    ("Big round storeys", "BigCircle", ["BigLounge", "BigDining", "BigGallery"]),
    ("Medium round storeys", "MediumCircle", ["MediumReading", "MediumPlants", "MediumBedroom"]),
    ("Small round storeys", "SmallCircle", ["SmallLamp", "SmallPlants", "SmallLookout"]),
    ("Triangle rooms", "TriangleRoom", ["TriBedroom", "TriKitchen", "TriStudy"]),
    ("Small triangle rooms", "SmallTriangleRoom", ["SmallTriNook", "SmallTriPlants",
                                                   "SmallTriShelf"]),
]

CAMERA_START = (0, levels.FOUNDATION_TOP + 1.0 + 0.5, 0)  # follow point + camera offset
FIELD_OF_VIEW = 60
PORTRAIT = 9 / 16
# Half the width the camera keeps in view around the house: the foundation and its garden.
FRAMED_RADIUS = 2.5
# The hook rises this much at a win, above the house as it is lifted onto the turntable.
CRANE_WIN_LIFT = 3.5


def controllers():
    level_refs = [asset(name) for name in level_names()]
    return [
        obj("GameManager", components=[
            comp("GameManager",
                 _gameplayController=ref("GameplayController", "GameplayController"),
                 _worldManager=ref("WorldManager", "WorldManager"),
                 _progressBar=ref("UI/GameplayPage/Safe/ProgressBar", "ProgressBar"),
                 _blocksQueue=ref("UI/GameplayPage/Safe/BlocksQueue", "BlocksQueue"),
                 _cheatManager=ref("GameManager", "CheatManager"),
                 _uIController=ref("UI", "UIController"),
                 _backgroundController=ref("BackgroundController", "BackgroundController"),
                 _adManager=ref("AdManager", "AdManager"),
                 _isTest=False),
            comp("CheatManager", IsAutoBuild=False),
        ]),
        obj("GameplayController", components=[
            comp("GameplayController",
                 _crane=ref("Crane", "Crane"),
                 _craneMovementOffset=crane.CRANE_MOVEMENT_OFFSET,
                 _cameraFirstPivot=ref("CameraRig/FirstPivot"),
                 _cameraSecondPivot=ref("CameraRig/FirstPivot/SecondPivot"),
                 _cameraMovementOffset=0.5,
                 _roomHeight=1,
                 _durationWinAnimation=1.1,
                 _craneWinLift=CRANE_WIN_LIFT,
                 _cinematicCamera=ref("MainCamera", "VirtualCamera"),
                 _projectorsFar=10),
        ]),
        obj("WorldManager", components=[
            comp("WorldManager",
                 _debugLevel=None,
                 _levels=level_refs,
                 _furnitureDatas=[{"Name": n, "BuildStructType": t,
                                   "FurnituresControllers": [asset(FURNITURE + f) for f in sets]}
                                  for n, t, sets in FURNITURE_DATAS],
                 perfectDistance=0.2,
                 goodDistance=0.5),
        ]),
        obj("BackgroundController", components=[background_controller()]),
        obj("AdManager", components=[comp("AdManager", _interstitialDelay=45)]),
        sounds.game_audio(),
        panels.game_pause(),
    ]


def level_names():
    return [build().asset_name for build in levels.LEVELS]


def background_controller():
    data = []
    for b in BACKGROUNDS:
        data.append({
            "Name": b["Name"],
            "BackgroundObjects": [ref("Backgrounds/" + b["Name"])],
            "TextureAndMaterialContainers": [
                {"Name": material.split("/")[-1], "Texture": asset(texture),
                 "Materials": [asset(material)]}
                for material, texture in b["textures"].items()],
            "_colorAndMaterialContainers": [
                {"Name": material.split("/")[-1], "ToColor": hex_color(rgb),
                 "Materials": [asset(material)]}
                for material, rgb in b["colors"].items()],
        })
    return comp("BackgroundController", _backgrounds=data, _changeBackgroundEvery=3)


def camera_rig():
    rig = obj("CameraRig", children=[
        obj("FirstPivot", pos=CAMERA_START, children=[obj("SecondPivot")]),
    ])
    camera = obj("MainCamera", tag="MainCamera", pos=(0, 4.5, -11), rot=(14, 0, 0), components=[
        comp("Camera", fieldOfView=FIELD_OF_VIEW, referenceAspect=round(PORTRAIT, 4),
             nearClipPlane=0.3, farClipPlane=400,
             clearFlags="SolidColor", backgroundColor=hex_color(BACKGROUNDS[0]["clear"])),
        comp("VirtualCamera",
             follow=ref("CameraRig/FirstPivot/SecondPivot"),
             followOffset=[0, 2.2, -10],
             group=[{"target": ref("CameraRig/FirstPivot"), "radius": FRAMED_RADIUS},
                    {"target": ref("CameraRig/FirstPivot/SecondPivot"), "radius": FRAMED_RADIUS}],
             trackedObjectOffset=[0, 0.2, 0],
             groupFramingSize=0.8,
             fieldOfView=FIELD_OF_VIEW,
             aspect=round(PORTRAIT, 4),
             minimumDistance=4,
             maximumDistance=60),
        # The level's footprint joins the framed group: inside the turntable's rim in play (the
        # house and its garden), the whole turntable at a win.
        comp("CameraFraming", _virtualCamera=ref("MainCamera", "VirtualCamera"),
             _playMargin=-0.4, _winMargin=0.3, _footprintHeight=0.3),
        comp("AudioListener"),
        comp("CameraHelpers"),
    ])
    return [rig, camera]


def world():
    sun = obj("Sun", rot=(48, -32, 0), components=[
        comp("Light", color="#FFF6E8FF", intensity=1.05, shadows="Soft", shadowStrength=0.65,
             shadowAreaCenter=[0, 3, 0], shadowAreaSize=[18, 14, 18]),
    ])
    ground = obj("Ground", tag="Ground", components=[
        comp("BoxCollider", center=[0, -0.5, 0], size=[160, 1, 160]),
    ])
    backgrounds = obj("Backgrounds", children=[scenery.THEMES[b["Name"]]() for b in BACKGROUNDS])
    return [sun, ground, backgrounds]


# Screens --------------------------------------------------------------------------------------

GREEN = "#1E7E34FF"  # white captions at 5:1 and better
ORANGE = "#A85400FF"
BLUE = "#1F62B0FF"
DIM = "#0A142080"
TITLE_PLATE = "#101C2AD9"


def tap_to_start_page():
    p = "UI/TapToStartPage"
    return stretched("TapToStartPage", components=[
        comp("TapToStartPage", _page="TapToStart", _order=0,
             _tapToStartButton=ref(p + "/TapArea", "Button")),
    ], children=[
        stretched("TapArea", components=[
            image("#FFFFFF01"), comp("Button", targetGraphic=ref(p + "/TapArea", "UiImage"))]),
        safe_area([
            # In the lower third, on the ground: the crane's arm crosses the upper half.
            label("Title", "CRANEHOUSE", 118, (0.5, 0.33), (1040, 160), color="#FFFFFFFF",
                  edge=7),
            label("Subtitle", "Stack a house, block by block", 48, (0.5, 0.33), (1000, 90),
                  pos=(0, -120), color="#FFFFFFFF", bold=False, edge=4),
            label("Hint", "Tap to start", 76, (0.5, 0.155), (900, 130), edge=6),
        ]),
    ])


def progress_bar():
    p = "UI/GameplayPage/" + SAFE + "/ProgressBar"
    circle = lambda name, anchor, color, value: ui(  # noqa: E731
        name, anchor, size=(112, 112), components=[image(color, PANEL)],
        children=[stretched("Text", components=[text(value, 56)])])
    # Below the test buttons, which hold the top tenth of the screen in test mode.
    return ui("ProgressBar", (0.5, 1), pivot=(0.5, 1), size=(960, 112), pos=(0, -200), components=[
        comp("ProgressBar", _parentElements=ref(p + "/Cells"),
             _elementTemplate=ref("UI/Templates/ProgressCell"),
             _durationFullingElement=0.35,
             _currentLevel=ref(p + "/CurrentLevel/Text", "Text"),
             _nextLevel=ref(p + "/NextLevel/Text", "Text")),
    ], children=[
        circle("CurrentLevel", (0, 0.5), ORANGE, "1"),
        circle("NextLevel", (1, 0.5), "#5B6475FF", "2"),
        ui("Cells", (0, 0.5), (1, 0.5), size=(-290, 46), components=[
            comp("HorizontalLayoutGroup", spacing=6, childAlignment="MiddleCenter",
                 childForceExpandWidth=True, childForceExpandHeight=True,
                 childControlWidth=True, childControlHeight=True),
        ]),
    ])


# The queue strip: the current icon in the middle slot and two whole icons on each side at rest.
QUEUE_ICON = 180            # the current icon's box; 90 px on a 540 wide phone
QUEUE_NOT_CENTER = 0.8      # the others: 144 units, 72 px at 540 wide
QUEUE_SPACING = 20
QUEUE_SLOTS = 5
QUEUE_VIEW = QUEUE_SLOTS * (QUEUE_ICON + QUEUE_SPACING)
QUEUE_PADDING = (QUEUE_VIEW - QUEUE_ICON) // 2
# Room for the longest level's icons plus the padding that lets the last one reach the middle.
QUEUE_CONTENT = 16000
BANNER = 150                # the test ads' banner strip along the bottom of the safe area


def blocks_queue():
    p = "UI/GameplayPage/" + SAFE + "/BlocksQueue"
    # Dark inside a light rim, so the strip reads on grass, sand and asphalt alike.
    return ui("BlocksQueue", (0.5, 0), pivot=(0.5, 0), size=(QUEUE_VIEW + 40, QUEUE_ICON + 40),
              pos=(0, BANNER + 24), components=[
        image("#FFFFFFD9"),
        comp("ScrollRect", content=ref(p + "/Viewport/Content", "RectTransform"),
             viewport=ref(p + "/Viewport", "RectTransform"), horizontal=True, vertical=False),
        comp("BlocksQueue", _scrollRect=ref(p, "ScrollRect"),
             _parentElements=ref(p + "/Viewport/Content"),
             _elementTemplate=ref("UI/Templates/QueueIcon", "UiImage"),
             _elementSizeNotCenter=QUEUE_NOT_CENTER),
    ], children=[
        ui("Back", (0, 0), (1, 1), size=(-10, -10), components=[image("#1B2838F0", raycast=False)]),
        ui("Viewport", (0, 0), (1, 1), size=(-40, -40),
           components=[image("#FFFFFFFF"), comp("Mask", showMaskGraphic=False)],
           children=[
               ui("Content", (0, 0), (0, 1), pivot=(0, 0.5), size=(QUEUE_CONTENT, 0), components=[
                   comp("HorizontalLayoutGroup", paddingLeft=QUEUE_PADDING,
                        paddingRight=QUEUE_PADDING, spacing=QUEUE_SPACING,
                        childAlignment="MiddleLeft",
                        childForceExpandWidth=False, childForceExpandHeight=False,
                        childControlWidth=False, childControlHeight=False),
               ]),
           ]),
    ])


def gameplay_page():
    p = "UI/GameplayPage/" + SAFE
    return stretched("GameplayPage", components=[
        comp("GameplayPage", _page="Gameplay", _order=1,
             _restart=ref(p + "/RestartButton", "Button"), _next=ref(p + "/NextButton", "Button")),
    ], children=[safe_area([
        progress_bar(),
        blocks_queue(),
        # Test mode only; they sit in the top tenth of the screen, where taps do not throw.
        button("RestartButton", "Restart", (0, 1), (250, 110), (30, -20), BLUE,
               p + "/RestartButton", pivot=(0, 1), font_size=44),
        button("NextButton", "Next", (1, 1), (250, 110), (-30, -20), BLUE,
               p + "/NextButton", pivot=(1, 1), font_size=44),
    ])])


def end_page(name, page_type, order, field, title, caption, color):
    p = "UI/" + name + "/" + SAFE
    return stretched(name, components=[
        comp(name, _page=page_type, _order=order, **{field: ref(p + "/Button", "Button")}),
    ], children=[
        stretched("Dim", components=[image(DIM)]),
        # Title above and button below the house, which turns in the middle of the screen. The
        # title stands on a plate: the crane's arm and rope pass behind it, not through the text.
        safe_area([
            ui("TitlePlate", (0.5, 0.8), size=(1000, 190), components=[image(TITLE_PLATE, PANEL, raycast=False)],
               children=[stretched("Title", components=[text(title, 96), outline(6)])]),
            button("Button", caption, (0.5, 0.2), (640, 180), (0, 0), color, p + "/Button",
                   font_size=70),
        ]),
    ])


def rate_page():
    return stretched("RatePage", components=[
        comp("UiRatePage", rateText=ref("UI/RatePage/RateText", "Text"), delayTime=0.45,
             animTime=0.22, animEase="OutBack",
             badRateInfo={"clr": "#E5533DFF", "Text": "BAD"},
             goodRateInfo={"clr": "#7ED957FF", "Text": "GOOD"},
             PerfectRateInfo={"clr": "#FFD23FFF", "Text": "PERFECT!"},
             canvas=ref("UI", "RectTransform")),
    ], children=[ui("RateText", size=(760, 170), components=[text("", 104), outline(7)])])


def tutorial_panel():
    p = "UI/Tutorial/" + SAFE + "/TutorialPanel"
    # Above the title, over the crane's arm.
    return stretched("Tutorial", children=[safe_area([ui(
        "TutorialPanel", (0.5, 0.63), size=(920, 660), pos=(0, 0), components=[
        image("#FFFFFFF2"),
        comp("TutorialPanel", _closeButton=ref(p + "/CloseButton", "Button")),
    ], children=[
        label("Heading", "How to build", 72, (0.5, 1), (860, 120), pos=(0, -80), color="#1D2A3AFF"),
        label("Body", "The crane swings each block over its place.\nTap to drop it.\n"
              "Land it close for GOOD or PERFECT.\nIf the house tips over, try again!",
              46, (0.5, 0.5), (820, 330), pos=(0, 20), color="#33445AFF", bold=False),
        button("CloseButton", "Got it!", (0.5, 0), (420, 130), (0, 90), GREEN,
               p + "/CloseButton", font_size=56),
    ])])])


def templates():
    """Copied by the progress bar and the queue; kept under an inactive holder."""
    return ui("Templates", active=False, children=[
        # Narrow: the row stretches the cells, but never below this width.
        # An empty cell in the next badge's grey: it shows on a light sky and on a night one.
        ui("ProgressCell", size=(24, 46), components=[image("#5B6475E6", PANEL)], children=[
            stretched("Fill", components=[
                image("#3FB950FF", PANEL, fill=("Horizontal", "Left", 0)),
                comp("Mask", showMaskGraphic=True),
            ]),
        ]),
        ui("QueueIcon", size=(QUEUE_ICON, QUEUE_ICON),
           components=[image("#FFFFFFFF", raycast=False)]),
    ])


def interface():
    pages = [("TapToStartPage", "TapToStartPage"), ("GameplayPage", "GameplayPage"),
             ("WinPage", "WinPage"), ("LosePage", "LosePage")]
    return obj("UI", layer="UI", components=[
        comp("RectTransform"),
        comp("Canvas", sortOrder=0, scaler=canvas_scaler()),
        *safe_area_helpers(["UI/" + n for n, _ in pages] + ["UI/Tutorial"]),
        comp("UIController", _pageList=[ref("UI/" + n, t) for n, t in pages],
             uiRatePage=ref("UI/RatePage", "UiRatePage"),
             tutorialPanel=ref("UI/Tutorial/" + SAFE + "/TutorialPanel", "TutorialPanel")),
    ], children=[
        tap_to_start_page(),
        gameplay_page(),
        end_page("WinPage", "Win", 2, "_continueButton", "House complete!", "Next house", GREEN),
        end_page("LosePage", "Lose", 3, "_reloadButton", "It fell down!", "Try again", ORANGE),
        rate_page(),
        tutorial_panel(),
        templates(),
    ])


def game_scene():
    return {"roots": controllers() + [crane.crane(crane.MOVEMENT_BLOCK_DATAS)] + camera_rig() +
            world() + [sounds.add_click_sounds(panels.add_panels(interface()))]}
