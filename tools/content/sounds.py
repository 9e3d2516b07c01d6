"""The game's sounds in the Game scene: the GameAudio service with its clips, and the click
that every button of the pages plays (the framework's sound button, beside each Button)."""

from scenefile import asset, comp, obj

AUDIO = "audio/"
PERFECT_STEPS = 8
# One loop per scenery in background order; later sceneries keep the last.
MUSIC = ["music_calm", "music_upbeat", "music_evening"]
CLICK = AUDIO + "button_click"


def clip(name):
    return asset(AUDIO + name)


def game_audio():
    return obj("GameAudio", components=[
        comp("GameAudio",
             _badClip=clip("block_thud"),
             _goodClip=clip("block_good"),
             _perfectClips=[clip("block_perfect_%d" % (i + 1)) for i in range(PERFECT_STEPS)],
             _releaseClip=clip("block_release"),
             _swingClip=clip("crane_swing"),
             _structureFinishedClip=clip("structure_finished"),
             _furniturePopClip=clip("furniture_pop"),
             _winClip=clip("win_fanfare"),
             _collapseClip=clip("collapse_crash"),
             _loseStingClip=clip("lose_sting"),
             _musicPerBackground=[clip(name) for name in MUSIC],
             _effectsVolume=0.65, _swingVolume=0.4, _popVolume=0.4, _structureFinishedVolume=0.8, _musicFade=1.5,
             _duckedMusic=0.3, _loseStingDelay=0.8, _popEveryFrames=4),
    ])


def add_click_sounds(node):
    """Every object under `node` that has a Button also gets the click."""
    components = node.get("components", [])
    if any(c.get("type") == "Button" for c in components) and \
            not any(c.get("type") == "AudioClipButton" for c in components):
        components.append(comp("AudioClipButton", _audioClip=asset(CLICK)))
    for child in node.get("children", []):
        add_click_sounds(child)
    return node
