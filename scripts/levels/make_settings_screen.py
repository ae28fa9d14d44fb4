#!/usr/bin/env python3
"""Writes the settings screen (content/scenes/Shared/SettingsPanel.json, which the main menu's and the
gameplay scene's canvases include as their last child) and the buttons that open it: the main menu's
"Settings" (content/scenes/MainMenu/SettingsButton.json) and the pause panel's
(content/scenes/GamePlay/PauseSettingsButton.json). Edit them here and run scripts/levels/generate.py."""
import generated
from make_level_scenes import full_rect, label, obj, rect

PANEL = "Canvas/SettingsPanel"
BLUE = [0.18, 0.45, 0.85, 1]
DARK_BLUE = [0.12, 0.3, 0.6, 1]
# Rows of the screen from the top: (name, what it sets, the handlers of its buttons). The title stays
# clear of a top banner (100 layout units at the reference height) and the rows below it.
ROWS = [
    ("Music", "Music volume", ("btnMusicDown", "btnMusicUp")),
    ("Effects", "Effects volume", ("btnEffectsDown", "btnEffectsUp")),
    ("Fullscreen", "Fullscreen (F11)", "btnFullscreen"),
    ("WindowSize", "Window size", "btnWindowSize"),
    ("Vsync", "Vsync", "btnVsync"),
    ("Quality", "Graphics quality", "btnQuality"),
    ("Minimap", "Minimap", "btnMinimap"),
    ("CrossPromotion", "Other games", "btnCrossPromotion"),
]
TOP, STEP, HEIGHT = 165, 55, 46


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def button(name, pos, size, text, handler, color=BLUE, size_of_text=26):
    return obj(name, layer=5, comps=[centred(pos, size), {"type": "Image", "color": color},
                                     {"type": "Button", "onClick": [{"target": PANEL, "handler": handler}]}],
               children=[label(text, size_of_text)])


def text(name, pos, size, words, font=26):
    return obj(name, layer=5, comps=[centred(pos, size), {"type": "TextLabel", "text": words, "fontSize": font}])


def row(index, name, caption, handlers):
    """A caption on the left; on the right two buttons round the value (volumes) or one button that shows the
    value and changes it."""
    y = TOP - STEP * index
    path = PANEL + "/" + name
    parts = [text("Caption", (-230, 0), (400, HEIGHT), caption)]
    if isinstance(handlers, tuple):
        down, up = handlers
        parts += [button("Down", (100, 0), (70, HEIGHT), "-", down, size_of_text=32),
                  text("Value", (205, 0), (130, HEIGHT), ""),
                  button("Up", (310, 0), (70, HEIGHT), "+", up, size_of_text=32)]
        value = path + "/Value"
    else:
        parts.append(button("Button", (205, 0), (280, HEIGHT), "", handlers, DARK_BLUE))
        value = path + "/Button/Text"
    return obj(name, layer=5, comps=[centred((0, y), (860, HEIGHT))], children=parts), value


def settings_panel():
    rows, labels = [], {}
    for i, (name, caption, handlers) in enumerate(ROWS):
        r, value = row(i, name, caption, handlers)
        rows.append(r)
        labels[name] = value
    menu = {"type": "SettingsMenu", "clickSound": PANEL,
            "musicLabel": labels["Music"], "effectsLabel": labels["Effects"],
            "fullscreenLabel": labels["Fullscreen"], "windowSizeLabel": labels["WindowSize"],
            "vsyncLabel": labels["Vsync"], "qualityLabel": labels["Quality"], "minimapLabel": labels["Minimap"],
            "crossPromotionLabel": labels["CrossPromotion"]}
    # Opaque over the whole screen, so nothing of the panel that opened it takes a tap or shows through.
    return obj("SettingsPanel", layer=5, active=False, comps=[
        full_rect(), {"type": "Image", "color": [0.05, 0.08, 0.15, 1]}, menu,
        {"type": "AudioSource", "clip": "clip:click"},
    ], children=[text("Title", (0, 222), (800, 50), "Settings", 40)] + rows + [
        button("BackButton", (0, -292), (300, 56), "Back", "btnBack", size_of_text=28)])


def open_button(name, pos, size):
    return obj(name, layer=5, comps=[centred(pos, size), {"type": "Image", "color": BLUE},
                                     {"type": "Button", "onClick": [{"target": PANEL, "handler": "btnOpen"}]}],
               children=[label("Settings", 28)])


def generate(out):
    generated.write_json(out, "content/scenes/Shared/SettingsPanel.json", settings_panel(), __file__)
    # Left of Exit, as Extras is right of it.
    generated.write_json(out, "content/scenes/MainMenu/SettingsButton.json",
                         open_button("SettingsButton", (-420, -250), (220, 70)), __file__)
    # On the pause panel, between Restart and Main Menu.
    generated.write_json(out, "content/scenes/GamePlay/PauseSettingsButton.json",
                         open_button("SettingsButton", (0, -30), (260, 70)), __file__)


if __name__ == "__main__":
    generate(generated.output_folder(__doc__))
