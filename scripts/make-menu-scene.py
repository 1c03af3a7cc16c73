#!/usr/bin/env python3
# Writes the menu scene, data/scenes/Menu.json: the main panel, the mission list, the
# weapon shop with its windows and 3-D stage, the statistics, store and quest panels, the
# pop-ups and the exit window, every button bound to the operation it runs. The layout
# is in the interface's 800x480 layout units and anchored to the screen's edges, so it
# reads at 16:9 and at 4:3. Edit the layout or the catalogue here and run it again:
#   python3 scripts/make-menu-scene.py data/scenes/Menu.json
import json, sys

# ---------------------------------------------------------------------------------------
# The look: olive drab and gunmetal with amber markings.
INK = [0.91, 0.91, 0.84, 1]        # light text
MUTED = [0.66, 0.7, 0.61, 1]       # captions
AMBER = [0.96, 0.7, 0.18, 1]       # markings, figures
DARK_INK = [0.1, 0.1, 0.07, 1]     # text on amber
PANEL = [0.13, 0.155, 0.115, 0.94]
CARD = [0.19, 0.22, 0.15, 0.96]
BAR = [0.07, 0.085, 0.065, 0.96]
BUTTON = [0.28, 0.32, 0.2, 1]
BUTTON_DARK = [0.21, 0.24, 0.16, 1]
RED = [0.72, 0.2, 0.14, 1]
SHADE = [0.02, 0.025, 0.02, 0.72]
BACKGROUND = [0.075, 0.09, 0.07, 1]

MANAGER = "/MenuManager"
CANVAS = "/MenuCanvas"

# ---------------------------------------------------------------------------------------
# The shop catalogue: guns 0-6 in the missions' inventory order (weapons 2-8).
GUNS = [
    # key, model template, name key, cash?, price, range, upg, damage, upg, accuracy, upg
    ("Sniper", "GunSniper", "狙击步枪", True, 0, 88, 100, 82, 100, 85, 100),
    ("M4", "GunM4", "M4卡宾枪", True, 0, 60, 75, 45, 60, 64, 79),
    ("AK47", "GunAK47", "AK-47步枪", True, 80, 58, 70, 56, 71, 48, 63),
    ("Shotgun", "GunShotgun", "泵动霰弹枪", True, 110, 18, 33, 86, 98, 30, 45),
    ("M1911", "GunM1911", "M1911手枪", True, 40, 30, 42, 38, 53, 55, 70),
    ("MP5", "GunMP5", "MP5冲锋枪", True, 150, 40, 55, 36, 51, 62, 77),
    ("FNP", "GunFNP", "FNP手枪", False, 30, 36, 51, 42, 57, 66, 81),
]
# Cash for the next upgrade by the current level (0-3 buy levels 1-4; 4 is the top).
UPGRADE_PRICE = [25, 40, 60, 90, 90]
# Medals for the next grenade or armour upgrade by its level (1-3 buy levels 2-4).
ITEM_UPGRADE_PRICE = [0, 10, 20, 30, 30]
ITEM_PRICE = 100  # cash for one grenade or one armour (what a purchase charges)

# ---------------------------------------------------------------------------------------
# Scene data helpers.


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    amax = amax if amax is not None else amin
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def fill(left=0, bottom=0, right=0, top=0):
    """Stretched over the parent, inset by the four margins."""
    return rect((0, 0), (1, 1), (0.5, 0.5), ((left - right) / 2, (bottom - top) / 2),
                (-(left + right), -(bottom + top)))


def img(color, sprite="", ray=False):
    f = {"color": color, "raycastTarget": ray}
    if sprite:
        f = {"sprite": sprite, **f}
    return {"type": "Image", "fields": f}


def txt(text, size, color=INK, align=4, key=True):
    comps = [{"type": "Text", "fields": {"text": text, "fontSize": size, "color": color,
                                         "alignment": align}}]
    if key:
        comps.append({"type": "Localize", "fields": {"Key": text}})
    return comps


def figure(text, size, color=AMBER, align=4):
    return txt(text, size, color, align, key=False)


def call(target, component, method, *args):
    b = {"target": target, "component": component, "method": method}
    if args:
        b["args"] = list(args)
    return b


def show(target, on):
    return call(target, "SceneObject", "SetActive", on)


def button(*bindings, interactable=True):
    f = {"onClick": list(bindings)}
    if not interactable:
        f["interactable"] = False
    return {"type": "Button", "fields": f}


def slider(value=0, lo=0, hi=100, interactable=False):
    return {"type": "Slider", "fields": {"minValue": lo, "maxValue": hi, "wholeNumbers": hi > 1,
                                         "value": value, "interactable": interactable}}


def obj(name, comps=(), children=(), active=True, **keys):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(keys)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def label(name, text, r, size, color=INK, align=4, key=True, active=True):
    return obj(name, [r] + txt(text, size, color, align, key), active=active)


def icon(name, sprite, r, color=AMBER, active=True):
    return obj(name, [r, img(color, sprite)], active=active)


def text_button(name, caption, r, bindings, size=16, color=BUTTON, ink=INK, children=(),
                active=True, align=4, sprite=""):
    """A button with its caption as a child "Label"."""
    return obj(name, [r, img(color, sprite, ray=True), button(*bindings)],
               [label("Label", caption, fill(10, 0, 10, 0), size, ink, align)] + list(children),
               active=active)


def panel(name, children, side="right", active=False, color=None):
    comps = [fill()]
    if color is not None:
        comps.append(img(color, ray=True))
    comps.append({"type": "PanelSlide", "fields": {"side": side, "duration": 0.35,
                                                   "playOnEnable": False}})
    return obj(name, comps, children, active=active)


def chip(name, sprite, text_name, r, value="0", color=AMBER):
    """A balance: a currency picture and its figure."""
    return obj(name, [r, img([0.17, 0.2, 0.14, 0.95])], [
        icon("Icon", sprite, rect((0, 0.5), None, (0, 0.5), (8, 0), (20, 20)), color),
        obj(text_name, [fill(36, 0, 8, 0)] + figure(value, 16, INK, 3)),
    ])


def header(title, back_bindings, extra=()):
    """The bar across the top of a panel: back on the left, the panel's title."""
    return obj("Header", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 44)), img(BAR)], [
        obj("Stripe", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 2)), img(AMBER)]),
        text_button("Back", "返回", rect((0, 0.5), None, (0, 0.5), (12, 0), (86, 30)),
                    back_bindings, 15, BUTTON_DARK),
        label("Title", title, rect((0, 0.5), None, (0, 0.5), (112, 0), (260, 30)), 20, AMBER, 3),
    ] + list(extra))


def window(name, box_size, children, active=False):
    """A modal window: a shade that takes every tap, and a box in the middle."""
    return obj(name, [fill(), img(SHADE, ray=True)], [
        obj("Panel", [rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), box_size), img(CARD, ray=True)], [
            obj("Stripe", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 3)), img(AMBER)]),
        ] + list(children)),
    ], active=active)


def yes_no(yes_bindings, no_bindings, y=18, yes="是", no="否"):
    return [
        text_button("Yes", yes, rect((0.5, 0), None, (1, 0), (-8, y), (120, 36)), yes_bindings,
                    17, AMBER, DARK_INK),
        text_button("No", no, rect((0.5, 0), None, (0, 0), (8, y), (120, 36)), no_bindings, 17),
    ]


# ---------------------------------------------------------------------------------------
# Components of the menu's own types, as far as the game registers them.
def registered():
    try:
        source = open("src/GameComponents.cpp").read()
    except OSError:
        return set()
    return {t for t in ("MM_manager", "MM_Animation", "MM_Setting") if "<" + t + ">" in source}


TYPES = registered()


def anim(method):
    return [call(MANAGER, "MM_Animation", method)] if "MM_Animation" in TYPES else []


def quest_call(method):
    return [call(MANAGER, "Quest", method)] if "<Quest>" in open("src/GameComponents.cpp").read() else []


def mm(method, *args):
    return [call(MANAGER, "MM_manager", method, *args)] if "MM_manager" in TYPES else []


# ---------------------------------------------------------------------------------------
# The main panel.

MAIN_BUTTONS = [
    ("Missions", "出击任务", anim("MenuToLevelSelection")),
    ("Shop", "武器库", mm("Open_Waapon") + mm("MenutoShop") + anim("MenuToShop")),
    ("Score", "战绩", mm("MenuToScore") + anim("MenuToScore")),
    ("Store", "补给站", mm("ResetDoler") + anim("MenuToStore")),
    ("Quest", "悬赏", mm("ResetDoler") + quest_call("resetQuest") + anim("MenuToQuest")),
    ("Setting", "设置", anim("MenuToSetting")),
    ("Exit", "退出", [show(CANVAS + "/ExitWindow", True)]),
]


def main_panel():
    buttons = []
    for i, (name, caption, bindings) in enumerate(MAIN_BUTTONS):
        extra = [obj("Mark", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (5, 0)), img(AMBER)])]
        if name == "Quest":
            extra.append(obj("Count", [rect((1, 0.5), None, (1, 0.5), (-8, 0), (34, 24)),
                                       img(AMBER)],
                             [obj("TextTotalQuest", [fill()] + figure("00", 14, DARK_INK))]))
        buttons.append(text_button(
            name, caption, rect((0, 1), (1, 1), (0.5, 1), (0, -i * 44), (0, 38)), bindings, 18,
            BUTTON if i > 0 else AMBER, INK if i > 0 else DARK_INK, extra, align=3))
    return panel("MainMenu", [
        obj("Title", [rect((0, 1), None, (0, 1), (30, -22), (460, 96))], [
            label("Name", "RIDGELINE OPS", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 52)), 44,
                  INK, 3, key=False),
            obj("Rule", [rect((0, 1), None, (0, 1), (2, -58), (130, 4)), img(AMBER)]),
            label("Subtitle", "狙击与突击任务", rect((0, 1), (1, 1), (0.5, 1), (0, -66), (0, 26)),
                  17, MUTED, 3),
        ]),
        obj("Balances", [rect((1, 1), None, (1, 1), (-20, -24), (250, 32))], [
            chip("Cash", "UI/cash", "TxtCash", rect((0, 0.5), None, (0, 0.5), (0, 0), (120, 32))),
            chip("Medal", "UI/medal", "TxtMedal", rect((1, 0.5), None, (1, 0.5), (0, 0), (120, 32))),
        ]),
        obj("Buttons", [rect((0, 0.5), None, (0, 1), (30, 110), (250, 300))], buttons),
        obj("Emblem", [rect((1, 0.5), None, (1, 0.5), (-50, -20), (240, 240))], [
            icon("Badge", "UI/emblem", fill(), [0.36, 0.41, 0.27, 0.95]),
            icon("Sight", "UI/crosshair", fill(70, 80, 70, 60), [0.96, 0.7, 0.18, 0.7]),
        ]),
    ], side="left", active=True)


# ---------------------------------------------------------------------------------------
# The mission list.

def mission_entry(n):
    return obj("Mission%d" % n, [rect((0, 1), (1, 1), (0.5, 1), (0, -(n - 1) * 74), (0, 66)),
                                 img(CARD)], [
        obj("Number", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (56, 0)), img(BAR)],
            [obj("Figure", [fill()] + figure("%02d" % n, 24))]),
        label("LevelName", "", rect((0, 1), (1, 1), (0, 1), (68, -6), (-300, 26)), 18, INK, 3,
              key=False),
        label("TargetTask", "", rect((0, 0), (1, 1), (0, 0), (68, 6), (-300, -34)), 12, MUTED, 0,
              key=False),
        icon("Stars", "UI/stars0", rect((1, 0.5), None, (1, 0.5), (-130, 0), (96, 30))),
        text_button("Play", "出击", rect((1, 0.5), None, (1, 0.5), (-12, 0), (104, 40)),
                    [call(MANAGER, "Loading", "LoadLevel", n)], 18, AMBER, DARK_INK),
        obj("Slider", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 8)), slider(0, 0, 1)],
            active=False),
        obj("Lock", [fill(), img([0.06, 0.07, 0.05, 0.72], ray=True)], [
            obj("Plate", [rect((1, 0), (1, 1), (1, 0.5), (-8, 0), (330, -14)), img(BAR)], [
                icon("Icon", "UI/lock", rect((1, 0.5), None, (1, 0.5), (-12, 0), (26, 26)), MUTED),
                label("Caption", "完成上一个任务后解锁", fill(10, 0, 46, 0), 14, MUTED, 5),
            ]),
        ], active=False),
    ])


def level_panel():
    return panel("LevelSelection", [
        header("选择任务", anim("LevelSelectionToMenu")),
        obj("List", [rect((0, 1), (1, 1), (0.5, 1), (0, -62), (-60, 366))],
            [mission_entry(n) for n in range(1, 6)]),
    ])


# ---------------------------------------------------------------------------------------
# The weapon shop.

SHOP = CANVAS + "/Shop"
STAGE_ANCHORS = ((0.31, 0.3), (0.69, 0.86))  # the stage camera's rectangle too


def shop_entry(i, gun):
    key, _, name, cash, price = gun[:5]
    badge = lambda n, t, x, c, ink: obj(n, [rect((1, 0.5), None, (1, 0.5), (x, 0), (30, 20)),
                                         img(c)], [obj("Label", [fill()] + txt(t, 11, ink))],
                                        active=False)
    return obj("Gun%d" % i, [rect((0, 1), (1, 1), (0.5, 1), (0, -i * 38), (0, 34))], [
        obj("Select", [fill(), img(CARD, ray=True), button(*mm("SelectGun", i))],
            [label("Name", name, fill(10, 0, 70, 0), 14, INK, 3)]),
        badge("primary", "主", -38, AMBER, DARK_INK),
        badge("secondary", "副", -6, [0.48, 0.56, 0.34, 1], DARK_INK),
        icon("lock", "UI/lock", rect((1, 0.5), None, (1, 0.5), (-58, 0), (16, 16)), MUTED,
             active=price > 0),
        obj("price", [rect((1, 0.5), None, (1, 0.5), (-6, 0), (52, 22)), img(BAR)], [
            icon("Icon", "UI/cash" if cash else "UI/medal",
                 rect((0, 0.5), None, (0, 0.5), (3, 0), (14, 14))),
            obj("Text", [fill(18, 0, 4, 0)] + figure(str(price), 13, INK, 5)),
        ], active=price > 0),
    ])


def item_entry(i, name, kind, count_name):
    switch_video = [show(SHOP + "/BuyOtherItem/Panel/VideoGrenade", kind == "grenade"),
                    show(SHOP + "/BuyOtherItem/Panel/VideoArmor", kind == "armor")]
    return obj(name, [rect((0, 1), (1, 1), (0.5, 1), (0, -i * 38), (0, 34))], [
        obj("Select", [fill(), img(BUTTON_DARK, ray=True),
                       button(*(mm("openOtherItem", kind) + switch_video))],
            [label("Name", "手榴弹" if kind == "grenade" else "避弹衣", fill(10, 0, 70, 0), 14, INK,
                   3)]),
        obj("Count", [rect((1, 0.5), None, (1, 0.5), (-6, 0), (52, 22)), img(BAR)], [
            label("Times", "×", rect((0, 0.5), None, (0, 0.5), (4, 0), (14, 20)), 13, MUTED,
                  key=False),
            obj(count_name, [fill(18, 0, 4, 0)] + figure("0", 13, INK, 5)),
        ]),
    ])


def stat_rows(prefix, rows, y0=0, step=50, plus=False):
    """Range, damage and accuracy: the current value over the fully upgraded one (and in
    the upgrade window the value after this upgrade between them)."""
    out = []
    for r, (stat, caption) in enumerate([("Range", "射程"), ("Damage", "伤害"),
                                         ("Accuracy", "精准度")]):
        bars = [("sl%s%s" % (prefix, stat), "当前", AMBER)]
        if plus:
            bars.append(("sl%sPlus%s" % (prefix, stat), "升级后", INK))
        bars.append(("sl%sUpg%s" % (prefix, stat), "满级", MUTED))
        children = [label("Caption", caption, rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 18)), 14,
                          INK, 3)]
        for b, (bar, legend, color) in enumerate(bars):
            y = -20 - b * 13
            children += [
                label("Legend" + str(b), legend, rect((0, 1), None, (0, 1), (0, y), (52, 13)), 10,
                      color, 3),
                obj(bar, [rect((0, 1), (1, 1), (0.5, 1), (26, y), (-52, 13)), slider(50)]),
            ]
        out.append(obj(stat, [rect((0, 1), (1, 1), (0.5, 1), (0, y0 - r * step), (0, step - 4))],
                       children))
    return out


def level_pips():
    """One indicator per upgrade level, 0 to 4: four marks, as many of them lit."""
    out = []
    for level in range(5):
        pips = [obj("Pip%d" % p, [rect((0, 0.5), None, (0, 0.5), (64 + p * 22, 0), (18, 10)),
                                  img(AMBER if p < level else [0.3, 0.33, 0.25, 1])])
                for p in range(4)]
        out.append(obj("Level%d" % level, [fill()],
                       [label("Caption", "等级", rect((0, 0.5), None, (0, 0.5), (4, 0), (56, 20)),
                              13, MUTED, 5)] + pips, active=level == 0))
    return out


def shop_panel():
    lo, hi = STAGE_ANCHORS
    price_row = lambda name, sprite, value: obj(name, [
        rect((1, 0.5), None, (1, 0.5), (-10, 0), (76, 26)), img(BAR)], [
        icon("Icon", sprite, rect((0, 0.5), None, (0, 0.5), (4, 0), (16, 16))),
        obj("Text", [fill(22, 0, 6, 0)] + figure(value, 15, INK, 5))])
    guns_buttons = obj("BtnGuns", [fill()], [
        text_button("Buy", "购买", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 40)), mm("Buy_Gun"),
                    18, AMBER, DARK_INK, [
                        obj("Price", [rect((1, 0.5), None, (1, 0.5), (-8, 0), (90, 28)), img(BAR)],
                            [icon("CDoller", "UI/cash", rect((0, 0.5), None, (0, 0.5), (5, 0),
                                                             (16, 16))),
                             icon("CMedal", "UI/medal", rect((0, 0.5), None, (0, 0.5), (5, 0),
                                                             (16, 16)), active=False),
                             obj("txtCDollerBuy", [fill(24, 0, 6, 0)] + figure("0", 15, INK, 5)),
                             obj("TxtCMedalUpgrade", [fill(24, 0, 6, 0)] + figure("50", 15, INK, 5),
                                 active=False)]),
                    ], align=3, active=False),
        text_button("upgrade", "升级", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 40)),
                    mm("WeaponUpgrade", 1), 18, AMBER, DARK_INK, [
                        obj("Price", [rect((1, 0.5), None, (1, 0.5), (-8, 0), (90, 28)), img(BAR)],
                            [icon("Icon", "UI/cash", rect((0, 0.5), None, (0, 0.5), (5, 0),
                                                          (16, 16))),
                             obj("CTxtupgradePrice", [fill(24, 0, 6, 0)] + figure(
                                 str(UPGRADE_PRICE[0]), 15, INK, 5))]),
                    ], align=3),
        text_button("primary", "设为主武器", rect((0, 1), (0.5, 1), (0, 1), (0, -46), (-3, 34)),
                    mm("Primary"), 14, BUTTON, sprite="UI/choice"),
        text_button("secondary", "设为副武器", rect((0.5, 1), (1, 1), (1, 1), (0, -46), (-3, 34)),
                    mm("Secondary"), 14, BUTTON, sprite="UI/choice"),
    ])
    item_buttons = obj("BtnOtherItem", [fill()], [
        text_button("BuyItem", "购买", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 40)),
                    mm("Buy_OtherItem"), 18, AMBER, DARK_INK,
                    [price_row("Price", "UI/cash", str(ITEM_PRICE))], align=3),
        text_button("ItemUpgrade", "升级", rect((0, 1), (1, 1), (0.5, 1), (0, -46), (0, 34)),
                    mm("ItemUpgrade"), 16, BUTTON, INK, [
                        obj("Cost", [rect((1, 0.5), None, (1, 0.5), (-8, 0), (76, 26)), img(BAR)],
                            [icon("Icon", "UI/medal", rect((0, 0.5), None, (0, 0.5), (4, 0),
                                                           (16, 16))),
                             obj("price", [fill(22, 0, 6, 0)] + figure(
                                 str(ITEM_UPGRADE_PRICE[1]), 15, INK, 5))]),
                    ], align=3),
    ], active=False)
    to_store = mm("ShoptoStores") + mm("ResetDoler") + anim("ShopToStore")
    return panel("Shop", [
        header("武器库", mm("ShoptoMenu") + anim("ShopToMenu"), [
            chip("Cash", "UI/cash", "TxtTotalDaller",
                 rect((1, 0.5), None, (1, 0.5), (-250, 0), (104, 30))),
            chip("Medal", "UI/medal", "TxtTotalMedal",
                 rect((1, 0.5), None, (1, 0.5), (-142, 0), (100, 30))),
            text_button("Store", "补给站", rect((1, 0.5), None, (1, 0.5), (-12, 0), (124, 30)),
                        to_store, 14, BUTTON),
        ]),
        obj("List", [rect((0, 1), (0, 1), (0, 1), (14, -54), (196, 340))],
            [shop_entry(i, g) for i, g in enumerate(GUNS)] +
            [item_entry(7, "Grenade", "grenade", "TxtTotalGarnade"),
             item_entry(8, "Armor", "armor", "TxtTotalArmor")]),
        obj("Window", [rect(lo, hi, (0.5, 0.5), (0, 0), (0, 0))], [
            obj("Edge", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 3)), img(AMBER)]),
            obj("Foot", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 30)), img(BAR)],
                level_pips()),
            obj("TxtGunName", [rect((0, 1), (1, 1), (0.5, 1), (0, -8), (-24, 28))] +
                figure("", 20, INK, 3)),
        ]),
        obj("Actions", [rect((lo[0], 0), (hi[0], 0), (0.5, 0), (0, 14), (0, 80))],
            [guns_buttons, item_buttons]),
        obj("CSliders", [rect((1, 1), (1, 1), (1, 1), (-14, -60), (196, 160)), img(CARD)],
            stat_rows("", None, -6)),
        window("LackOfMoney", (380, 200), [
            label("Heading", "资金不足", rect((0, 1), (1, 1), (0.5, 1), (0, -18), (-40, 30)), 22,
                  AMBER),
            label("Body", "完成任务赚取现金，完成悬赏赢得勋章。",
                  rect((0, 1), (1, 1), (0.5, 1), (0, -56), (-48, 48)), 15, INK),
        ] + [
            text_button("Ok", "知道了", rect((0.5, 0), None, (0, 0), (8, 18), (120, 36)),
                        [show(SHOP + "/LackOfMoney", False)], 17),
            text_button("Store", "补给站", rect((0.5, 0), None, (1, 0), (-8, 18), (120, 36)),
                        [show(SHOP + "/LackOfMoney", False)] + to_store, 17, AMBER, DARK_INK),
        ]),
        window("BuyGun", (400, 230), [
            label("Heading", "购买这把武器？", rect((0, 1), (1, 1), (0.5, 1), (0, -18), (-40, 30)),
                  22, AMBER),
            label("Body", "买下后可以带进每一次任务。",
                  rect((0, 1), (1, 1), (0.5, 1), (0, -54), (-48, 24)), 15, INK),
            text_button("ADS", "看视频赚取现金", rect((0.5, 0), None, (0.5, 0), (0, 68), (250, 32)),
                        [show(SHOP + "/BuyGun", False)] + to_store, 14, BUTTON, INK,
                        [icon("icon", "UI/play", rect((0, 0.5), None, (0, 0.5), (10, 0),
                                                      (18, 18)))]),
        ] + yes_no(mm("YesBuyGun"), [show(SHOP + "/BuyGun", False)])),
        window("BuyOtherItem", (400, 230), [
            label("Heading", "购买一件？", rect((0, 1), (1, 1), (0.5, 1), (0, -18), (-40, 30)), 22,
                  AMBER),
            label("Body", "每件花费100现金。", rect((0, 1), (1, 1), (0.5, 1), (0, -54), (-48, 24)),
                  15, INK),
            text_button("VideoGrenade", "看视频免费领取一件",
                        rect((0.5, 0), None, (0.5, 0), (0, 68), (250, 32)), mm("VideoGrenade"), 14,
                        BUTTON, INK, [icon("icon", "UI/play", rect((0, 0.5), None, (0, 0.5),
                                                                   (10, 0), (18, 18)))]),
            text_button("VideoArmor", "看视频免费领取一件",
                        rect((0.5, 0), None, (0.5, 0), (0, 68), (250, 32)), mm("VideoArmor"), 14,
                        BUTTON, INK, [icon("icon", "UI/play", rect((0, 0.5), None, (0, 0.5),
                                                                   (10, 0), (18, 18)))],
                        active=False),
        ] + yes_no(mm("YesBuyOtherItem"), [show(SHOP + "/BuyOtherItem", False)])),
        window("UpgradeGun", (420, 330), [
            label("Heading", "升级这把武器？", rect((0, 1), (1, 1), (0.5, 1), (0, -14), (-40, 28)),
                  21, AMBER),
            obj("Stats", [rect((0, 1), (1, 1), (0.5, 1), (0, -48), (-60, 200))],
                stat_rows("B", None, 0, 66, plus=True)),
        ] + yes_no(mm("YesUpdrage", 1), [show(SHOP + "/UpgradeGun", False)], 14)),
        window("UpgradeItem", (400, 200), [
            label("Heading", "升级这件装备？", rect((0, 1), (1, 1), (0.5, 1), (0, -18), (-40, 30)),
                  22, AMBER),
            label("Body", "用勋章升级，威力更大。", rect((0, 1), (1, 1), (0.5, 1), (0, -56),
                                                    (-48, 40)), 15, INK),
        ] + yes_no(mm("YesUpgradeItem"), [show(SHOP + "/UpgradeItem", False)])),
    ])


# ---------------------------------------------------------------------------------------
# Statistics, store and quests.

def record_row(i, row, caption, name, value="0"):
    return obj(row, [rect((0, 1), (1, 1), (0.5, 1), (0, -i * 46), (0, 40)), img(CARD)], [
        label("Caption", caption, fill(16, 0, 160, 0), 17, INK, 3),
        obj(name, [fill(160, 0, 16, 0)] + figure(value, 22, AMBER, 5)),
    ])


def score_panel():
    return panel("Score", [
        header("战绩", anim("ScoreToMenu")),
        obj("Record", [rect((0.5, 1), None, (0.5, 1), (0, -70), (460, 230))], [
            record_row(0, "Kills", "击杀", "TxtKill"),
            record_row(1, "HeadShots", "爆头", "TxtHeadshot"),
            record_row(2, "TimePlayed", "游戏时间", "TxtTotalTime", "00:00"),
            record_row(3, "Cash", "现金", "TxtCash"),
            record_row(4, "Medals", "勋章", "TxtMedal"),
        ]),
    ])


def balances(extra=()):
    chips = [chip("Cash", "UI/cash", "TxtCash", rect((1, 0.5), None, (1, 0.5), (-122, 0), (104, 30))),
             chip("Medal", "UI/medal", "TxtMedal", rect((1, 0.5), None, (1, 0.5), (-12, 0), (104, 30)))]
    return chips + list(extra)


# The store's offers: a rewarded video and three purchases each for cash and for medals.
# The amounts and the host's goods ids live in the buttons' bindings ("amount" for a
# video, "amount,goodsId" for a purchase); the price is the host's, shown as a label.
STORE = CANVAS + "/Store"
STORE_OFFERS = [
    # row, picture, video operation, purchase operation, video amount, purchases
    ("Cash", "现金补给", "UI/cash", "VideoItemCash", "BuyItemCash", 100,
     [(500, 1, "6元"), (1200, 2, "12元"), (3000, 3, "25元")]),
    ("Medal", "勋章补给", "UI/medal", "VideoItemMedal", "BuyItemMedal", 5,
     [(20, 4, "6元"), (50, 5, "12元"), (120, 6, "25元")]),
]
OFFER_SIZE = (170, 132)
OFFER_GAP = 12


def offer_card(column, sprite, amount, caption, bindings, video):
    x = (column - 1.5) * (OFFER_SIZE[0] + OFFER_GAP)
    name = "Video" if video else "Goods%d" % column
    extra = [icon("icon", "UI/play", rect((0, 0.5), None, (0, 0.5), (10, 0), (16, 16)),
                  DARK_INK)] if video else []
    return obj(name, [rect((0.5, 1), None, (0.5, 1), (x, -30), OFFER_SIZE), img(CARD)], [
        obj("Stripe", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 3)),
                       img(AMBER if video else [0.48, 0.56, 0.34, 1])]),
        icon("Icon", sprite, rect((0.5, 1), None, (0.5, 1), (0, -14), (34, 34))),
        obj("Amount", [rect((0, 1), (1, 1), (0.5, 1), (0, -52), (-16, 28))] +
            figure("+%d" % amount, 22, INK)),
        text_button("Offer", caption, rect((0, 0), (1, 0), (0.5, 0), (0, 10), (-20, 34)),
                    bindings, 15, AMBER if video else BUTTON, DARK_INK if video else INK, extra),
    ])


def offer_row(i, row):
    key, title, sprite, video_op, buy_op, video_amount, purchases = row
    cards = [offer_card(0, sprite, video_amount, "看视频",
                        [call(STORE, "BuyProdectIAP", video_op, str(video_amount))], True)]
    for column, (amount, goods, price) in enumerate(purchases, 1):
        cards.append(offer_card(column, sprite, amount, price,
                                [call(STORE, "BuyProdectIAP", buy_op, "%d,%d" % (amount, goods))],
                                False))
    return obj(key, [rect((0.5, 1), None, (0.5, 1), (0, -56 - i * 184), (4 * OFFER_SIZE[0] + 3 * OFFER_GAP,
                                                                          30 + OFFER_SIZE[1]))], [
        label("Title", title, rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 24)), 17, AMBER, 3),
    ] + cards)


def store_panel():
    p = panel("Store", [
        # Back on the main panel its balances show what the offers paid.
        header("补给站", mm("ResetDoler") + anim("StoreToMenu"), balances()),
        obj("Offers", [fill(0, 0, 0, 0)], [offer_row(i, row) for i, row in enumerate(STORE_OFFERS)]),
    ])
    p["components"].append({"type": "BuyProdectIAP", "fields": {
        "TxtDoller": STORE + "/Header/Cash/TxtCash",
        "TxtMedal": STORE + "/Header/Medal/TxtMedal",
        "VideoOffers": [STORE + "/Offers/%s/Video/Offer" % row[0] for row in STORE_OFFERS],
        "ColorDark": [0.35, 0.35, 0.35, 1],
        "ColorLowAlpha": [1, 1, 1, 0.35],
    }})
    return p


QUEST = CANVAS + "/Quest"
QUEST_BOARD = QUEST + "/Board"
QUEST_ROWS = 100
QUEST_ROW_HEIGHT = 50
QUEST_ROW_SPACING = 6


def quest_type_registered():
    try:
        return "<Quest>" in open("src/GameComponents.cpp").read()
    except OSError:
        return False


def quest_targets_and_medals():
    """Quest k has type k mod 10 and tier t = k div 10: each tier asks more and pays more.
    The first tier is reachable in the first mission (ten kills, five minutes, the mission
    itself, three head shots, three sniper kills); the long shots start at 20 m."""
    steps = {
        0: [10, 25, 50, 80, 120, 170, 230, 300, 400, 500],    # kills over all missions
        1: [5, 10, 20, 30, 45, 60, 90, 120, 180, 240],        # minutes played
        3: [3, 8, 15, 25, 40, 60, 80, 100, 130, 160],         # head shots
        4: [3, 8, 15, 25, 40, 60, 80, 100, 130, 160],         # sniper kills
        5: [3, 10, 20, 35, 50, 3, 10, 20, 35, 50],            # shotgun, then M4 kills
        6: [3, 10, 20, 35, 50, 3, 10, 20, 35, 50],            # AK-47, then M1911 kills
        7: [3, 10, 20, 35, 50, 3, 10, 20, 35, 50],            # MP5, then FNP kills
        9: [20, 40, 60, 80, 100, 120, 150, 180, 210, 250],    # longest kill, metres
    }
    targets, medals = [], []
    for k in range(QUEST_ROWS):
        kind, tier = k % 10, k // 10
        # Finish-mission quests (types 2 and 8) compare the mission's own counts.
        targets.append(steps[kind][tier] if kind in steps else 1)
        medals.append((10 if kind in (2, 8) else 5) * (tier + 1))
    return targets, medals


def quest_component():
    targets, medals = quest_targets_and_medals()
    return {"type": "Quest", "fields": {
        "board": QUEST_BOARD, "Target": targets, "medal": medals,
        "TextTotalQuest": CANVAS + "/MainMenu/Buttons/Quest/Count/TextTotalQuest"}}


def quest_row(n):
    """Row n of the board; the list places it. Its claim button carries the quest's number
    and reward on two hidden sliders."""
    path = QUEST_BOARD + "/quest1 (%d)" % n
    claim = mm("QuestTaskComplete", path + "/Claim")
    row = []
    if quest_type_registered():
        claim.append(call(MANAGER, "Quest", "resetQuest"))
        # The whole row takes the focus (so the list scrolls with it) and claims as its
        # button does when the quest is ready.
        row = [call(MANAGER, "Quest", "claimOnRow", path)]
    right = lambda x, w, h: rect((1, 0.5), None, (1, 0.5), (x, 0), (w, h))
    return obj("quest1 (%d)" % n, [
        rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, QUEST_ROW_HEIGHT)), img(CARD, ray=True),
        button(*row)], [
        obj("Stripe", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (4, 0)), img(AMBER)]),
        obj("Task", [fill(16, 0, 400, 0)] + figure("", 15, INK, 3)),
        obj("slider_percentage", [right(-290, 110, 10), slider(0, 0, 100)]),
        obj("Txt_percent", [right(-226, 56, 30)] + figure("0%", 15, AMBER, 5)),
        obj("Text_medal", [right(-130, 80, 30), img([0.17, 0.2, 0.14, 0.95])] +
            figure("+0", 15, INK, 5), [
            icon("Icon", "UI/medal", rect((0, 0.5), None, (0, 0.5), (6, 0), (18, 18))),
        ]),
        icon("GOOD", "UI/tick", right(-124, 26, 26), [0.55, 0.8, 0.35, 1], active=False),
        label("Completed", "已完成", right(-12, 104, 30), 15, MUTED, 5, active=False),
        text_button("Claim", "领取", right(-12, 104, 34), claim, 16, AMBER, DARK_INK, [
            obj("No", [fill(), slider(0, 0, QUEST_ROWS - 1)], active=False),
            obj("Price", [fill(), slider(0, 0, 100000)], active=False),
        ], active=False),
    ])


def quest_panel():
    return panel("Quest", [
        header("悬赏", anim("QuestToMenu"), balances([
            chip("Grenades", "UI/grenade", "TxtGarnade",
                 rect((1, 0.5), None, (1, 0.5), (-342, 0), (104, 30))),
            chip("Armour", "UI/armour", "TxtArmor",
                 rect((1, 0.5), None, (1, 0.5), (-232, 0), (104, 30))),
        ])),
        # The rows scroll: the wheel or a drag over the board, or the focus moving past
        # the last row on show.
        obj("Board", [fill(24, 12, 24, 56), img([0, 0, 0, 0], ray=True),
                      {"type": "ScrollList", "fields": {"rowHeight": QUEST_ROW_HEIGHT,
                                                        "spacing": QUEST_ROW_SPACING}}],
            [quest_row(n) for n in range(1, QUEST_ROWS + 1)]),
    ])


def setting_panel():
    if "MM_Setting" in TYPES and has_template("MenuSettings"):
        return {"name": "Setting", "template": "MenuSettings", "active": False, "components": [
            {"type": "MM_Setting", "fields": {"bbmusic": "/MenuMusic", "OBSound": MANAGER}},
            {"type": "PanelSlide", "fields": {"side": "right", "duration": 0.35,
                                              "playOnEnable": False}}],
            # The panel's own back button (its frame's top right corner) cannot name the
            # menu from inside the template: a clear button over it leads back.
            "children": [obj("BackToMenu", [
                rect((0.5, 0.5), None, (1, 1), (334, 213), (90, 32)), img([0, 0, 0, 0], ray=True),
                button(*anim("SettingToMenu"))])]}
    return panel("Setting", [header("设置", anim("SettingToMenu"))])


def has_template(name):
    try:
        open("data/templates/%s.json" % name).close()
        return True
    except OSError:
        return False


def popup(name, r):
    """A short mark over a balance that has just changed."""
    return obj(name, [r, {"type": "PanelSlide", "fields": {
        "side": "top", "duration": 0.25, "playOnEnable": False}}], [
        obj("Glow", [fill(), img([0.96, 0.7, 0.18, 0.35])]),
    ], active=False)


def exit_window():
    return window("ExitWindow", (380, 180), [
        label("Heading", "退出游戏？", rect((0, 1), (1, 1), (0.5, 1), (0, -24), (-40, 34)), 24,
              AMBER),
    ] + yes_no(mm("exitGame"), [show(CANVAS + "/ExitWindow", False)], 24))


def menu_canvas():
    return obj("MenuCanvas", [{"type": "Canvas", "fields": {"sortingOrder": 0}},
                              {"type": "RectTransform"}], [
        obj("Frame", [fill()], [
            icon("Top", "UI/stripes", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 6)),
                 [0.96, 0.7, 0.18, 0.8]),
            icon("Bottom", "UI/stripes", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 6)),
                 [0.96, 0.7, 0.18, 0.8]),
        ]),
        obj("Fire", [rect((0.5, 0), (0.5, 0), (0.5, 0.5), (0, 0), (900, 150))], [
            icon("Glow", "UI/glow", fill(), [1, 0.45, 0.12, 0.22]),
        ]),
        main_panel(),
        level_panel(),
        shop_panel(),
        score_panel(),
        store_panel(),
        quest_panel(),
        setting_panel(),
        popup("QuestMedal", rect((1, 1), None, (1, 1), (-12, -38), (104, 4))),
        popup("ShopCash", rect((1, 1), None, (1, 1), (-250, -38), (104, 4))),
        popup("ShopMedal", rect((1, 1), None, (1, 1), (-142, -38), (100, 4))),
        exit_window(),
    ])


# ---------------------------------------------------------------------------------------
# The 3-D stage the shop shows its guns on.

def model_bounds(template):
    """The box round a model template's parts, in its own units (parts' turns ignored)."""
    boxes = []

    def walk(o, at):
        pos = [a + b for a, b in zip(at, o.get("position", [0, 0, 0]))]
        for c in o.get("components", []):
            if c["type"] == "MeshFilter":
                size = c["fields"].get("size", [0.1, 0.1, 0.1])
                boxes.append(([p - h / 2 for p, h in zip(pos, size)],
                              [p + h / 2 for p, h in zip(pos, size)]))
        for child in o.get("children", []):
            walk(child, pos)

    walk(dict(json.load(open("data/templates/%s.json" % template)), position=[0, 0, 0]), [0, 0, 0])
    return ([min(b[0][i] for b in boxes) for i in range(3)],
            [max(b[1][i] for b in boxes) for i in range(3)])


def stage():
    lo, hi = STAGE_ANCHORS
    turning = {"type": "Animation", "fields": {
        "clip": "ShopTurntable", "playAutomatically": True, "wrapMode": "Loop",
        "clips": [{"name": "ShopTurntable", "file": "ShopTurntable"}]}}
    # Each model sits on its own turning pivot, the middle of the model on the axis, scaled
    # to a size the window frames: long guns, pistols, the grenade and the vest by height.
    models = [  # name, template, length along its barrel (or height), extra turn
        ("Gun0", "GunSniper", 1.35, "z", 0),
        ("Gun1", "GunM4", 1.2, "z", 0),
        ("Gun2", "GunAK47", 1.2, "z", 0),
        ("Gun3", "GunShotgun", 1.25, "z", 0),
        ("Gun4", "GunM1911", 0.75, "z", 0),
        ("Gun5", "GunMP5", 1.05, "z", 0),
        ("Gun6", "GunFNP", 0.75, "z", 0),
        ("Grenade", "Grenade", 0.5, "y", 0),
        ("Armor", "ArmorVest", 0.8, "y", 90),
    ]
    children = [
        obj("Camera", [{"type": "Camera", "fields": {
            "fieldOfView": 30, "nearClipPlane": 0.05, "farClipPlane": 20, "cullingMask": 256,
            "depth": 1, "clearFlags": 1, "backgroundColor": [0.1, 0.12, 0.09, 1],
            "rect": [lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]]}}],
            position=[0, 0.27, -2.6], rotation=[7, 0, 0]),
        obj("Key", [{"type": "Light", "fields": {"type": 0, "color": [1, 0.95, 0.86],
                                                  "intensity": 1.2, "shadows": 0}}],
            rotation=[35, 30, 0]),
        obj("Rim", [{"type": "Light", "fields": {"type": 1, "color": [0.7, 0.8, 1],
                                                  "intensity": 1.4, "range": 6}}],
            position=[0.8, 0.9, 1.4]),
    ]
    for name, template, size, axis, turn in models:
        lo, hi = model_bounds(template)
        scale = round(size / (hi["xyz".index(axis)] - lo["xyz".index(axis)]), 3)
        centre = [(a + b) / 2 for a, b in zip(lo, hi)]
        if turn:  # a quarter turn about the vertical moves the middle's x into z
            centre = [centre[2], centre[1], -centre[0]]
        offset = [round(-scale * c, 3) + 0.0 for c in centre]
        model = {"name": "Model", "template": template, "position": offset,
                 "scale": [scale, scale, scale]}
        if turn:
            model["rotation"] = [0, turn, 0]
        children.append(obj(name, [turning], [model], active=False, rotation=[0, 90, 0]))
    return obj("ShopStage", [], children, active=False, position=[0, -50, 0])


# ---------------------------------------------------------------------------------------

def manager():
    comps = []
    if "MM_manager" in TYPES:
        comps.append(manager_component())
    if "MM_Animation" in TYPES:
        comps.append(animation_component())
    if quest_type_registered():
        comps.append(quest_component())
    comps.append({"type": "Loading", "fields": {
        "info": "/AllMissionInfo", "loadingPanel": "/Loader/LoadingPanel",
        "loadingSlider": "/Loader/LoadingPanel/LoadingBar"}})
    comps.append({"type": "AudioSource", "fields": {"clip": "ui_count", "loop": True,
                                                   "playOnAwake": False, "volume": 0.6}})
    return obj("MenuManager", comps)


def music():
    # Apart from the menu's root, so the sound switch (which sets the volume of everything
    # under the root) leaves the music to the music switch.
    return obj("MenuMusic", [{"type": "AudioSource", "fields": {
        "clip": "mission_music", "loop": True, "playOnAwake": False, "volume": 0.5}}])


def manager_component():
    shop = SHOP + "/"
    level = CANVAS + "/LevelSelection/List/Mission"
    stats = shop + "CSliders/"
    upg = shop + "UpgradeGun/Panel/Stats/"
    guns = shop + "Actions/BtnGuns/"
    items = shop + "Actions/BtnOtherItem/"
    weapon = {
        "Gun": ["/ShopStage/Gun%d" % i for i in range(len(GUNS))],
        "TxtTotalDaller": shop + "Header/Cash/TxtTotalDaller",
        "TxtTotalMedal": shop + "Header/Medal/TxtTotalMedal",
        "TxtTotalGarnade": shop + "List/Grenade/Count/TxtTotalGarnade",
        "TxtTotalArmor": shop + "List/Armor/Count/TxtTotalArmor",
        "Buy": guns + "Buy",
        "upgrade": guns + "upgrade",
        "ItemUpgrade": items + "ItemUpgrade",
        "TxtGunName": shop + "Window/TxtGunName",
        "GunName": [g[2] for g in GUNS],
        "IsBuyedByDoller": [g[3] for g in GUNS],
        "GunPrice": [g[4] for g in GUNS],
        "range": [g[5] for g in GUNS], "upgRange": [g[6] for g in GUNS],
        "damage": [g[7] for g in GUNS], "upgDamage": [g[8] for g in GUNS],
        "accuracy": [g[9] for g in GUNS], "upgAccuracy": [g[10] for g in GUNS],
        "upgradePrice": UPGRADE_PRICE,
        "OtherItemPrice": ITEM_UPGRADE_PRICE,
        "primary": guns + "primary",
        "secondary": guns + "secondary",
        "Select_Pr_Sec": "UI/choiceTaken", "UnSelect_Pr_Sec": "UI/choice",
        "LOfMondy": shop + "LackOfMoney",
        "SWantoBuyGun": shop + "BuyGun",
        "SWantoBuyOtherItem": shop + "BuyOtherItem",
        "SWantoUpgradeGun": shop + "UpgradeGun",
        "SWantoUpgradeItem": shop + "UpgradeItem",
        "txtCDollerBuy": guns + "Buy/Price/txtCDollerBuy",
        "TxtCMedalUpgrade": guns + "Buy/Price/TxtCMedalUpgrade",
        "CDoller": guns + "Buy/Price/CDoller",
        "CMedal": guns + "Buy/Price/CMedal",
        "CUpdrage": [shop + "Window/Foot/Level%d" % k for k in range(5)],
        "CTxtupgradePrice": guns + "upgrade/Price/CTxtupgradePrice",
        "CSliders": shop + "CSliders",
        "CGarnade": "/ShopStage/Grenade",
        "CArmor": "/ShopStage/Armor",
        "BtnOtherItem": items[:-1],
        "BtnGuns": guns[:-1],
        "grenadePrice": ITEM_PRICE,
        "ArmorPrice": ITEM_PRICE,
        "GunPanel": [shop + "List/Gun%d" % i for i in range(len(GUNS))],
    }
    for stat in ("Range", "Damage", "Accuracy"):
        weapon["sl" + stat] = stats + stat + "/sl" + stat
        weapon["slUpg" + stat] = stats + stat + "/slUpg" + stat
        weapon["slB" + stat] = upg + stat + "/slB" + stat
        weapon["slBUpg" + stat] = upg + stat + "/slBUpg" + stat
        weapon["slBPlus" + stat] = upg + stat + "/slBPlus" + stat
    return {"type": "MM_manager", "fields": {
        "OBMenu": {"TxtMedal": CANVAS + "/MainMenu/Balances/Medal/TxtMedal",
                   "TxtCash": CANVAS + "/MainMenu/Balances/Cash/TxtCash",
                   "Gun_modal": "/ShopStage"},
        "OBLevelselection": {"LevelSelectionO": [level + str(n) for n in range(1, 6)],
                             "Star": ["UI/stars%d" % k for k in range(4)],
                             "info": "/AllMissionInfo"},
        "OBWeapon": weapon,
        "OBQuest": {"TxtMedal": CANVAS + "/Quest/Header/Medal/TxtMedal",
                    "TxtCash": CANVAS + "/Quest/Header/Cash/TxtCash",
                    "TxtGarnade": CANVAS + "/Quest/Header/Grenades/TxtGarnade",
                    "TxtArmor": CANVAS + "/Quest/Header/Armour/TxtArmor"},
        "OBScore": {"TxtHeadshot": CANVAS + "/Score/Record/HeadShots/TxtHeadshot",
                    "TxtKill": CANVAS + "/Score/Record/Kills/TxtKill",
                    "TxtTotalTime": CANVAS + "/Score/Record/TimePlayed/TxtTotalTime",
                    "TxtMedal": CANVAS + "/Score/Record/Medals/TxtMedal",
                    "TxtCash": CANVAS + "/Score/Record/Cash/TxtCash"},
        "OBStore": {"TxtMedal": CANVAS + "/Store/Header/Medal/TxtMedal",
                    "TxtCash": CANVAS + "/Store/Header/Cash/TxtCash"},
        "TextTotalQuest": CANVAS + "/MainMenu/Buttons/Quest/Count/TextTotalQuest",
        "counting": MANAGER,
        "Exit_window": CANVAS + "/ExitWindow",
        "ColorDark": [0.35, 0.35, 0.35, 1],
        "ColorLowAlpha": [1, 1, 1, 0.35],
    }}


def animation_component():
    panels = {name: CANVAS + "/" + name for name in (
        "MainMenu", "Store", "Shop", "Quest", "LevelSelection", "Score", "Setting",
        "QuestMedal", "ShopMedal", "ShopCash")}
    return {"type": "MM_Animation", "fields": dict(
        m_Canvas=CANVAS, Fire=CANVAS + "/Fire", Exit_window=CANVAS + "/ExitWindow", **panels)}


def loader():
    return obj("Loader", [{"type": "Canvas", "fields": {"raycasterEnabled": False,
                                                       "sortingOrder": 5}},
                          {"type": "RectTransform"}], [
        obj("LoadingPanel", [rect((0.5, 0), None, (0.5, 0), (0, 64), (420, 64)),
                             img([0.05, 0.07, 0.09, 0.85])], [
            label("Caption", "正在载入任务……", rect((0, 1), (1, 1), (0.5, 1), (0, -8), (-32, 22)),
                  15, AMBER, 3),
            obj("LoadingBar", [rect((0, 0), (1, 0), (0.5, 0), (0, 12), (-32, 14)),
                               slider(0, 0, 1)]),
        ], active=False),
    ])


def scene():
    return {
        "name": "Menu",
        "settings": {"render": {"ambientLight": [0.42, 0.43, 0.4]}},
        "objects": [
            obj("Demo", [{"type": "DemoTicker", "fields": {"interval": 1.0, "label": "menu"}}],
                [obj("Marker", position=[0, 1, 0])]),
            obj("GameReturn", [{"type": "GameReturn"}]),
            obj("SdkTest", [{"type": "GameSdkTestUI", "fields": {
                "ads_test_banner_alignType": 0, "banner_is_full": False}}]),
            {"name": "AllMissionInfo", "template": "MissionCatalogue"},
            obj("MenuCamera", [
                {"type": "Camera", "fields": {"cullingMask": 0, "clearFlags": 1,
                                              "backgroundColor": BACKGROUND}},
                {"type": "AudioListener"}], tag="MainCamera"),
            stage(),
            manager(),
            music(),
            loader(),
            menu_canvas(),
        ],
    }


# ---------------------------------------------------------------------------------------
# Written with short lists and small objects on one line, as the other scenes are.

def dump(value, indent=0):
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 118 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, list):
        items = [pad + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dump(v, indent + 1)
             for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


if __name__ == "__main__":
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        out.write(dump(scene()) + "\n")
