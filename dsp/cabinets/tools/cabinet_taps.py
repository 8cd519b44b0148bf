#!/usr/bin/env python3
"""Generates the 20-tap cone responses of the cabinet models that have no
measured response, and prints them as the rows of CabinetModels.cpp.

Each response is one damped cone resonance on a soft rise plus a slower body
term, normalised so that its largest tap is exactly 1.0:

    g[n] = (1 - exp(-(n + 1) / rise)) * (exp(-n / decay) * cos(2 pi (n - peak) / period)
                                         + body * exp(-n / bodyDecay))

period is the cone's break-up in samples at 44.1 kHz (shorter = brighter),
decay its ring, body the share of low-frequency push from the enclosure.
Where a model is meant to sit at one end of the range of all models, one
parameter is solved by bisection so that the named statistic hits that end.
The script checks every bound the cabinet engine's responses keep and fails
loudly if a row breaks one. Run: python3 dsp/cabinets/tools/cabinet_taps.py
"""
import math
import struct
import sys

TAPS = 20

# Bounds every model's response keeps (the two measured models included).
H0_RANGE = (0.1142, 0.3406)
MOST_NEGATIVE_RANGE = (-0.7786, -0.3217)
TAIL_RANGE = (-0.184, 0.202)  # taps 17 to 19
SUM_RANGE = (1.677, 3.846)    # the filter's DC gain


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def response(rise, decay, period, peak, body, body_decay):
    g = []
    for n in range(TAPS):
        onset = 1.0 - math.exp(-(n + 1) / rise)
        ring = math.exp(-n / decay) * math.cos(2.0 * math.pi * (n - peak) / period)
        g.append(onset * (ring + body * math.exp(-n / body_decay)))
    top = max(g)
    return [f32(x / top) for x in g]


def statistic(name, h):
    return {"h0": h[0], "negative": min(h), "sum": sum(h)}[name]


def solve(params, key, stat, target):
    """Bisection on params[key] so that the statistic of the response meets target."""
    lo, hi = params[key] * 0.5, params[key] * 2.0
    def f(v):
        p = dict(params, **{key: v})
        return statistic(stat, response(**p)) - target
    if f(lo) * f(hi) > 0:
        sys.exit(f"cannot bracket {stat} = {target} with {key}")
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if f(lo) * f(mid) <= 0:
            hi = mid
        else:
            lo = mid
    return dict(params, **{key: 0.5 * (lo + hi)})


# name, parameters, optional (parameter to solve, statistic, target), reason
MODELS = [
    ("Tweed1X12", dict(rise=2.5, decay=7.0, period=11.0, peak=2, body=0.15, body_decay=8.0), None,
     "open-back 12-inch: warm, slow break-up, some enclosure push"),
    ("Tweed4X10", dict(rise=2.5, decay=7.0, period=10.0, peak=2, body=0.25, body_decay=8.0), ("body", "sum", 3.84599),
     "four open-back tens: the fullest low end of all models (largest DC gain)"),
    ("Black2X10", dict(rise=3.0, decay=6.0, period=12.0, peak=2, body=0.05, body_decay=6.0), ("rise", "h0", 0.34059),
     "two closed tens with no reflections: the fastest attack (largest first tap)"),
    ("Black2X12", dict(rise=3.0, decay=6.5, period=10.5, peak=2, body=0.10, body_decay=7.0), None,
     "two twelves, tighter than the tweeds"),
    ("NorbKt12", dict(rise=2.5, decay=6.0, period=10.0, peak=2, body=0.12, body_decay=7.0), None,
     "one modern twelve: mid-forward, moderate ring"),
    ("Kx100H", dict(rise=2.0, decay=6.0, period=14.0, peak=3, body=0.05, body_decay=7.0), None,
     "large closed 4x12 with a slow cone: the peak one tap later"),
    ("NorbKc410", dict(rise=3.0, decay=5.5, period=9.5, peak=2, body=0.10, body_decay=7.0), None,
     "closed 4x10: bright, short ring"),
    ("UkH304X12", dict(rise=2.5, decay=6.5, period=13.5, peak=3, body=0.08, body_decay=7.0), None,
     "British 4x12 with heavy cones: late peak, long ring"),
    ("UkT754X12", dict(rise=3.0, decay=7.0, period=11.0, peak=2, body=0.0, body_decay=6.0), ("decay", "sum", 1.67701),
     "scooped British 4x12: the leanest low end of all models (smallest DC gain)"),
    ("UsV304X12", dict(rise=4.5, decay=8.0, period=8.9, peak=2, body=0.12, body_decay=5.0), ("decay", "negative", -0.77859),
     "American 4x12 with resonant cones: the deepest swing below zero"),
]

MEASURED = {
    "NorbKt24": [0.2417063, 0.733511, 1, 0.8287426, 0.4215116, -0.04997393, -0.4862044, -0.7422351, -0.6934983,
                 -0.3634484, 0.07045131, 0.3603866, 0.3683585, 0.202055, 0.06538147, 0.01035062, 0.01796413,
                 0.07453302, 0.0807465, 0.013326578],
    "Tweed1X8": [0.1142416, 0.4533176, 0.8576635, 1, 0.7481766, 0.2831435, -0.1216848, -0.3216952, -0.3190101,
                 -0.1797379, 0.01405288, 0.1769789, 0.2672504, 0.2754673, 0.225389, 0.1680312, 0.1153838,
                 0.05434423, 0.0035816745, -0.003476925],
}


def check(name, h, peak):
    def inside(v, r):
        return round(r[0], 4) <= round(v, 4) <= round(r[1], 4)
    problems = []
    if max(h) != 1.0 or h.index(1.0) != peak:
        problems.append("largest tap is not exactly 1.0 at h%d" % peak)
    if not inside(h[0], H0_RANGE):
        problems.append("h0 %.5f" % h[0])
    if not inside(min(h), MOST_NEGATIVE_RANGE):
        problems.append("most negative %.5f" % min(h))
    if not all(TAIL_RANGE[0] <= x <= TAIL_RANGE[1] for x in h[17:]):
        problems.append("tail %s" % h[17:])
    if not round(SUM_RANGE[0], 3) <= round(sum(h), 3) <= round(SUM_RANGE[1], 3):
        problems.append("sum %.4f" % sum(h))
    if problems:
        sys.exit(f"{name}: " + "; ".join(problems))


def main():
    for name, h in MEASURED.items():
        check(name, [f32(x) for x in h], 3 if name == "Tweed1X8" else 2)
    for name, params, target, reason in MODELS:
        if target:
            params = solve(params, *target)
        h = response(**params)
        check(name, h, params["peak"])
        print(f"// {name}: {reason}")
        print(f"const float CKSFXCab{name}Vst::sm_afCab{name}Taps[kNumFirTaps] = {{")
        for half in (h[:10], h[10:]):
            print("    " + ", ".join(literal(x) for x in half) + ",")
        print("};")


def literal(x):
    text = "%.9g" % x
    if "." not in text and "e" not in text:
        text += ".0"
    return text + "f"


if __name__ == "__main__":
    main()
