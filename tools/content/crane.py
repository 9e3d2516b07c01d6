"""The crane: a tower behind the house, a turning arm of one pitching and three sliding
sections, the point the arm reaches for, the rope and the head that carries the block.

Heights: the following point rides _craneMovementOffset (4) above the follow point, the rope
starts there, and the head hangs `radius` (2.5) below it, so a hanging block's top is 2.5 above
the current floor: clear of the storey's wall tops (1.2) with room for the tallest block."""

from scenefile import asset, comp, make, obj, ref

TOWER_AT = (-5.5, 0.0, 8.5)
ARM_HEIGHT = 9.0
FIRST_SECTION = 3.0
SLIDING_SECTIONS = 3
SLIDING_SECTION = 3.0
HANG = 2.5
CRANE_MOVEMENT_OFFSET = 4.0

YELLOW = "materials/CraneYellow"
DARK = "materials/CraneDark"


def visual(name, pos, mesh, material, rot=None):
    return obj(name, pos=pos, rot=rot, components=[
        comp("MeshFilter", mesh=mesh),
        comp("MeshRenderer", materials=[asset(material)]),
    ])


def section(index, thickness):
    """A sliding section: a thinner tube as long as the one it slides in, so fully in it hides
    inside it and fully out it starts where that one ends."""
    children = [visual("Tube", (0, 0, SLIDING_SECTION / 2),
                       make("box", size=[thickness, thickness, SLIDING_SECTION]), YELLOW)]
    if index < SLIDING_SECTIONS:
        children.append(section(index + 1, round(thickness * 0.8, 3)))
    else:
        children.append(obj("EndArrow", pos=(0, 0, SLIDING_SECTION), children=[
            visual("Trolley", (0, -0.12, 0), make("box", size=[0.35, 0.2, 0.35]), DARK)]))
    return obj("Section%d" % (index + 1), children=children)


def section_path(index):
    return "Crane/RootArrow/Section1/" + "/".join("Section%d" % (i + 1) for i in range(1, index + 1))


def crane(movement_block_datas):
    tx, ty, tz = TOWER_AT
    arm = obj("RootArrow", pos=(tx, ARM_HEIGHT, tz), children=[
        visual("Cab", (0, -0.45, -0.5), make("box", size=[0.8, 0.7, 0.8]), YELLOW),
        visual("CounterJib", (0, 0, -1.6), make("box", size=[0.3, 0.3, 3.0]), YELLOW),
        visual("Counterweight", (0, -0.3, -2.9), make("box", size=[0.9, 0.8, 0.7]), DARK),
        obj("Section1", children=[
            visual("Tube", (0, 0, FIRST_SECTION / 2), make("box", size=[0.36, 0.36, FIRST_SECTION]),
                   YELLOW),
            section(1, 0.28),
        ]),
    ])
    sections = [{"Arrow": ref("Crane/RootArrow/Section1"), "Size": FIRST_SECTION}]
    for i in range(1, SLIDING_SECTIONS + 1):
        sections.append({"Arrow": ref(section_path(i)), "Size": SLIDING_SECTION})
    end_arrow = section_path(SLIDING_SECTIONS) + "/EndArrow"
    tower = obj("Tower", pos=(tx, 0, tz), children=[
        visual("Base", (0, 0.2, 0), make("box", size=[1.4, 0.4, 1.4]), DARK),
        visual("Mast", (0, ARM_HEIGHT / 2, 0), make("box", size=[0.45, ARM_HEIGHT, 0.45]), YELLOW),
    ])
    head = obj("Head", pos=(0, CRANE_MOVEMENT_OFFSET - HANG, 0), children=[
        visual("Hook", (0, 0.22, 0), make("box", size=[0.22, 0.3, 0.22]), DARK),
        obj("RopeEnd", pos=(0, 0.38, 0)),
        visual("Holder", (0, 0.06, 0), make("box", size=[0.6, 0.12, 0.3]), "materials/Holder"),
    ])
    following = obj("ArrowFollowingPoint", pos=(0, CRANE_MOVEMENT_OFFSET, 0), children=[
        obj("RopeStart")])
    rope = obj("Rope", components=[
        comp("LineRenderer", materials=[asset("materials/Rope")], castShadows=False,
             positions=[[0, CRANE_MOVEMENT_OFFSET, 0], [0, CRANE_MOVEMENT_OFFSET - HANG, 0]],
             useWorldSpace=True, startWidth=0.035, endWidth=0.035),
    ])
    component = comp(
        "Crane",
        _rope=ref("Crane/Rope", "LineRenderer"),
        _ropeStartPoint=ref("Crane/ArrowFollowingPoint/RopeStart"),
        _ropeEndPoint=ref("Crane/Head/RopeEnd"),
        _endArrow=ref(end_arrow),
        _buildBlockHeader=ref("Crane/Head"),
        _blockHolderMesh=ref("Crane/Head/Holder", "MeshFilter"),
        radius=HANG,
        _arrowFollowingPoint=ref("Crane/ArrowFollowingPoint"),
        _rootArrow=ref("Crane/RootArrow"),
        _arrowSections=sections,
        _delayForHardSetNextBlock=4,
        _sizeUpperArrow=0.4,
        _movementBlockDatas=movement_block_datas,
    )
    return obj("Crane", components=[component], children=[tower, arm, following, head, rope])


# Timing of the swing: a sweep end to end, easing per stretch, a short rest at each end.
MOVEMENT_BLOCK_DATAS = [
    {"CountPathPoint": 3, "DurationMovement": 2.2, "MovementCurves": ["InOutSine"],
     "DelayWaitSteps": [0.12, 0.0, 0.12]},
    {"CountPathPoint": 2, "DurationMovement": 1.1, "MovementCurves": ["InOutQuad"],
     "DelayWaitSteps": [0.15, 0.15]},
]
