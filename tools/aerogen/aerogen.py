#!/usr/bin/env python3
"""Generates the orbiter's aerodynamic data: five coefficient tables of 721 entries
and the 57 aerodynamic surfaces, written to assets/aero/orbiter.json.

Run by hand from anywhere:  python3 tools/aerogen/aerogen.py [--check] [--out PATH]
  --check  only calibrate and print the whole-vehicle figures, write nothing.

Python 3 standard library only. The numbers come from the published planform and
whole-vehicle figures (../shared/data/orbiter/reference.md), thin-airfoil, lifting-surface
(DATCOM), slender-body and flat-plate theory; a few factors are calibrated so that the
assembled vehicle meets published whole-vehicle targets. README.md beside this file
explains every step; the parameters below are the places to tune.

Frames: body frame of the vehicle, x right, y up, z forward, origin at the centre of
mass, metres. Stations d are metres aft of the nose; z = CG_STATION - d.
Sign conventions used by the model (fixed by the flight-control laws it must serve):
  elevon deflection  positive = trailing edge up (nose-up moment);
  rudder-half angle  positive = trailing edge to the left (-x).
"""

import argparse
import concurrent.futures
import csv
import io
import json
import math
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# ----------------------------------------------------------------------------
# Parameters. Figures marked [ref] are from reference.md, [pub] other public
# figures of the real vehicle (approximate), [theory] derived in this script,
# [choice] modelling choices, [cal] start values of calibrated factors (the
# calibration overwrites them; change the matching TARGET_ instead).
# ----------------------------------------------------------------------------

# Vehicle and reference quantities
MASS = 90572.0                   # kg, the system's vehicle mass
S_REF = 249.9                    # m^2 wing reference area [ref]
SPAN = 23.79                     # m [ref]
MAC = 12.06                      # m mean aerodynamic chord [ref]
TAPER = 0.2                      # tip chord / root chord of the theoretical wing [pub]
LE_SWEEP_DEG = 45.0              # main wing leading edge [ref]
GLOVE_SWEEP_DEG = 81.0           # glove leading edge [ref]
DIHEDRAL_DEG = 3.5               # [ref]
BODY_LENGTH = 32.77              # m fuselage reference length, nose to body end [pub]
CG_FRACTION = 0.65               # centre of mass at 65 % of the body reference length [ref, pub]
MAC_QUARTER_STATION = 22.83      # m aft of the nose: quarter chord of the MAC (Xo ~1137 in) [pub]
BASE_DRAG_CD = 21.0 * 0.33 / S_REF   # the system's base drag (21 m^2 x 0.33), added outside the model

# Fuselage outline (stations in m aft of the nose) [pub, approximate]
BODY_HALF_WIDTH = 2.6            # m, payload-bay section
NOSE_WIDTHS = [(0.0, 0.0), (4.0, 3.6), (8.8, 5.2)]      # (station, full width)
GLOVE_START = 8.8                # m, glove leading edge meets the body side
BODY_SIDE_HEIGHTS = [(0.0, 0.0), (4.0, 4.0), (8.8, 5.3), (15.19, 5.3), (21.3, 5.3), (27.0, 5.8), (32.7, 6.3)]
BELLY_Y = -2.5                   # m, lowest fuselage line below the centre of mass
WING_ROOT_Y = -2.0               # m, wing mean plane at the body side
NOSE_Y = -1.0                    # m, forebody lifting panels (the nose line rises forward)
SIDE_Y = 0.3                     # m, centre of the fuselage side panels
FIN_ROOT_Y = 3.3                 # m, top of the aft fuselage

# Elevons: two per wing, ~19.5 m^2 per wing [ref]
INNER_ELEVON_SPAN = (2.9, 7.1)   # m from the centreline
OUTER_ELEVON_SPAN = (7.1, 11.3)
INNER_ELEVON_CHORD = 2.55        # m (10.7 m^2)
OUTER_ELEVON_CHORD = 2.09        # m (8.8 m^2)
WING_STRIP_EDGES = [2.6, 2.9, 3.95, 5.0, 6.05, 7.1, 8.5, 9.9, 11.3, 11.6, None]  # None = tip

# Vertical tail: 38.4 m^2, height ~8 m, LE sweep 45 deg [ref]; overall length 37.24 m [ref]
FIN_HEIGHT = 8.0
FIN_ROOT_LE = 26.6               # station of the root leading edge
FIN_ROOT_CHORD = 7.0
FIN_TIP_CHORD = 2.64             # tip trailing edge at station 37.24 (overall length)
RUDDER_SPAN = (0.9, 7.9)         # m above the fin root
RUDDER_CHORD = 1.33              # m, 9.3 m^2 [ref]
FIN_STRIP_EDGES = [0.0, 0.9, 2.3, 3.7, 5.1, 6.5, 8.0]

# Body flap ~12.6 m^2 [ref], hinged at the body end
BODY_FLAP_SPAN = 6.0
BODY_FLAP_CHORD = 2.1

# OMS pods (side area above the aft fuselage)
OMS_STATIONS = (27.0, 33.0)
OMS_HEIGHT = 1.6
OMS_Y = 4.0
OMS_X = 3.0

# Section aerodynamics
APPROACH_MACH = 0.45             # Mach of the approach, for the subsonic lift slope
SECTION_SLOPE_RATIO = 0.95       # kappa of the DATCOM formula (section slope / 2 pi)
PLATE_CN90 = 1.18                # flat-plate normal force at 90 deg for aspect ratio ~2 [theory]
PANEL_STALL = (28.0, 48.0)       # deg, blend from attached to separated flow (low-aspect-ratio,
                                 # swept wing: lift peaks near 30 deg)
ELEVON_STALL = (20.0, 40.0)      # deg of the elevon's own angle (plain flaps separate earlier)
RUDDER_STALL = (60.0, 85.0)      # deg of a rudder half's own angle: the halves work as a rudder
                                 # with the speed brake open (up to 49.3 + 27.1 deg)
REVERSE_STALL = (6.0, 20.0)      # deg from 180, flow from behind (sharp trailing edge leads)
FIN_ASPECT_RATIO = 1.67          # height^2 / area
FIN_EFFICIENCY = 0.9
SLENDER_ASPECT_RATIO = 0.9       # forebody and glove, slender-wing theory
SLENDER_EFFICIENCY = 1.0
BODY_FLAP_ASPECT_RATIO = BODY_FLAP_SPAN ** 2 / (BODY_FLAP_SPAN * BODY_FLAP_CHORD)
BODY_FLAP_EFFICIENCY = 0.8

# Supersonic and hypersonic tables (kept for completeness: the model's weights are (1, 0, 0))
SUPERSONIC_MACH = 2.0
THICKNESS_RATIO = 0.10
NEWTONIAN_CP_MAX = 1.84          # stagnation pressure coefficient behind a normal shock, gamma 1.4

# Calibrated factors (start values) and their targets
AIRFRAME_INCIDENCE_DEG = 0.0     # [cal] -> TARGET_CL0: incidence of every horizontal lifting surface but the body flap
WING_EFFICIENCY = 0.5            # [cal] -> TARGET_LD_MAX
WING_LIFT_FACTOR = 0.85          # [cal] -> TARGET_CL_ALPHA: share of the theoretical wing's lift left to the wing with the forebody and glove lifting
FOREBODY_LIFT_FACTOR = 1.0       # [cal] -> TARGET_STATIC_MARGIN
ELEVON_EFFECTIVENESS = 1.9       # [cal] -> TARGET_ELEVON_POWER
BODY_FLAP_INCIDENCE_DEG = 0.0    # [cal] -> TARGET_OGS_TRIM
RUDDER_CN90 = 2.0 * 1.18         # separated normal force per modelled area: each half is a
                                 # full rudder-size plate modelled with half the area
RUDDER_EFFICIENCY = 2.0          # [cal] -> TARGET_SPEEDBRAKE_DCD: span efficiency of the halves
RUDDER_EFFECTIVENESS = 1.6       # [cal] -> TARGET_RUDDER_POWER
SIDE_FORCE_FACTOR = 0.3          # [cal] -> TARGET_CN_BETA
# Share of each fuselage side segment's silhouette that carries side force in sideslip
# (segments cut at 4.0, 8.8, 15.19, 21.3 and 27.0 m). Slender-body theory puts the side force
# where the cross-section grows, on the nose and forebody (the forward fuselage to 15.19 m
# takes its whole silhouette); the parallel mid and aft body carries only a small viscous
# cross-flow share. With the whole silhouette
# lifting alike the aft sides added side force (CY_beta -0.035 per degree, twice the real
# vehicle's) with little yaw moment, and every gust's change of wind direction pushed the
# vehicle sideways along with the air.
SIDE_FORCE_SHARES = [1.0, 1.0, 1.0, 0.1, 0.1, 0.1]  # [theory, choice]
PROFILE_DRAG = 0.0072            # [cal] -> TARGET_CD0: profile drag of every panel per unit area
                                 # (2 x turbulent skin friction 0.003 x form factor 1.2 to start)

TARGET_CD0 = 0.0262              # minimum drag (base drag apart); the published fit gives 0.0192 at M 0.45
                                 # (0.01 + 0.028 M^1.4): chosen on flown landings, as the five below
                                 # (README, Flown targets)
TARGET_CL0 = 0.0                 # lift at zero angle of attack, elevons neutral (trimmed: ~-0.05, as the fit)
TARGET_CL_ALPHA = 5.31           # per rad at 5 deg (published fit 2.5-2.8): the fixed flare laws
                                 # turn pitch into a flatter path only as fast as the lift grows with
                                 # the angle; with the published slope the calm approaches land
                                 # 1,060 ft short of the aim
TARGET_STATIC_MARGIN = 0.0835    # -dCm/dCL at MARGIN_ALPHA (published table: 0.014-0.036 per unit CN);
                                 # below about 0.06 the short approach's flare oscillates into the
                                 # ground in some light winds
MARGIN_ALPHA = 9.0               # deg, middle of the approach's lift range (CL 0.23 .. 0.55)
TARGET_ELEVON_POWER = 0.0088     # dCm per degree of elevon, trailing edge up positive (published 0.01)
TARGET_SPEEDBRAKE_DCD = 0.030    # drag added by the fully open speed brake (published 0.0344)
TARGET_LD_MAX = 5.09             # clean, gear up, speed brake closed, with the base drag (published ~4.5)
TARGET_OGS_TRIM = 35.0 * 0.053387  # elevon trim on the outer glideslope (CL 0.23, speed brake at
                                   # half travel) = the fixed pitch-trim schedule's value there
OGS_CL = 0.23                    # [ref] outer glideslope lift coefficient
OGS_SPEEDBRAKE = 0.5 * 49.3      # deg per rudder half
TARGET_RUDDER_POWER = 0.0016     # dCn per degree of rudder (nose right for the system's positive rudder)
TARGET_CN_BETA = 0.0015          # per degree of sideslip, body axes

# Which wing carries the surfaces that the flight control calls "left". The fixed laws add
# +10 x roll command to the left elevon actuator and want a positive command to roll the
# right wing down; with trailing-edge-up-positive deflections (needed by the pitch law)
# that happens only when the "left" elevons sit on the +x wing. Set to -1 to put them on
# the -x wing (then the flight control's roll mixing must change sign).
LEFT_ELEVON_SIDE = +1

SPEED_OF_SOUND = 340.294         # m/s, sea level
RHO0 = 1.225                     # kg/m^3


# ----------------------------------------------------------------------------
# Small vector helpers
# ----------------------------------------------------------------------------
def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def norm(a): return math.sqrt(dot(a, a))
def unit(a):
    n = norm(a)
    return mul(a, 1.0 / n)


def rotate(v, axis, deg):
    """Rotation of v by deg about axis (the same rotation as an angle-axis quaternion)."""
    k = unit(axis)
    t = math.radians(deg)
    c, s = math.cos(t), math.sin(t)
    return add(add(mul(v, c), mul(cross(k, v), s)), mul(k, dot(k, v) * (1.0 - c)))


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3.0 - 2.0 * t)


def lerp_profile(points, d):
    """Piecewise-linear value of a (station, value) profile."""
    if d <= points[0][0]:
        return points[0][1]
    for (d0, v0), (d1, v1) in zip(points, points[1:]):
        if d <= d1:
            return v0 + (v1 - v0) * (d - d0) / (d1 - d0)
    return points[-1][1]


# ----------------------------------------------------------------------------
# Tables
# ----------------------------------------------------------------------------
def table_angles():
    """The 721 angles: 1 deg steps to -20, 0.1 deg from -20 to 20, 1 deg to 180."""
    angles = [float(i - 180) for i in range(0, 160)]
    angles += [round(i / 10.0 - 36.0, 1) for i in range(160, 561)]
    angles += [float(i - 540) for i in range(561, 721)]
    assert len(angles) == 721 and angles[160] == -20.0 and angles[560] == 20.0 and angles[720] == 180.0
    return angles


def lifting_entry(alpha_deg, slope, cn90, cd0, k_ref, stall, reverse, split=False):
    """Thin-airfoil lift in attached flow, flat-plate normal force when separated.

    Attached: CL = slope sin a cos a (= slope a for small a), centre of pressure at the
    quarter chord (CM 0); with the flow from behind (|a| near 180) the lift acts at the
    three-quarter chord. With split (the rudder halves) the attached lift grows as
    slope sin a up to the stall instead, so the halves keep their rudder action when
    the speed brake spreads them. Separated: normal force cn90 sin a at x_cp = 0.5 - 0.25 cos a
    (quarter chord at 0, mid chord at 90, three-quarter chord at 180). The two blend
    with a smoothstep of |a| over `stall` (or of 180 - |a| over `reverse`).
    Drag: profile cd0 plus, attached, the induced drag k_ref CL^2 and, separated, the
    normal-force drag cn sin a; the model adds CL^2 / (pi AR e) itself, so the table
    holds the total less k_ref CL^2 (k_ref = 1 / (pi AR e) of the surfaces using it).
    """
    a = math.radians(alpha_deg)
    s, c = math.sin(a), math.cos(a)
    mag = abs(alpha_deg)
    backwards = mag > 90.0
    sigma = smoothstep(reverse[0], reverse[1], 180.0 - mag) if backwards else smoothstep(stall[0], stall[1], mag)
    cl_att = slope * s * (1.0 if (split and not backwards) else c)
    cm_att = -0.5 * cl_att * c if backwards else 0.0
    cn_sep = cn90 * s
    cl_sep = cn_sep * c
    cm_sep = -(0.25 - 0.25 * c) * cn_sep
    cl = (1.0 - sigma) * cl_att + sigma * cl_sep
    cd_total = (1.0 - sigma) * (cd0 + k_ref * cl_att * cl_att) + sigma * (cd0 + cn_sep * s)
    cd = cd_total - k_ref * cl * cl
    cm = (1.0 - sigma) * cm_att + sigma * cm_sep
    return (cl, cd, cm)


def high_speed_entry(alpha_deg, slope, blend, cp_max, ca0):
    """Normal force from linear supersonic theory (slope sin a) blending into modified
    Newtonian flow (cp_max sin a |sin a|) over `blend`, axial friction ca0 cos a,
    centre of pressure at mid chord (CM = -0.25 CN)."""
    a = math.radians(alpha_deg)
    s, c = math.sin(a), math.cos(a)
    mag = abs(alpha_deg)
    off = 180.0 - mag if mag > 90.0 else mag
    sigma = smoothstep(blend[0], blend[1], off) if blend else 1.0
    cn = (1.0 - sigma) * slope * s + sigma * cp_max * s * abs(s)
    ca = ca0 * c
    return (cn * c - ca * s, cn * s + ca * c, -0.25 * cn)


def datcom_lift_slope(aspect, half_chord_sweep_deg, mach, kappa):
    beta = math.sqrt(1.0 - mach * mach)
    t = math.tan(math.radians(half_chord_sweep_deg))
    return 2.0 * math.pi * aspect / (2.0 + math.sqrt(aspect ** 2 * beta ** 2 / kappa ** 2 * (1.0 + t * t / beta ** 2) + 4.0))


# Derived planform
ASPECT = SPAN ** 2 / S_REF
ROOT_CHORD = 2.0 * S_REF / (SPAN * (1.0 + TAPER))
TIP_CHORD = ROOT_CHORD * TAPER
SEMI_SPAN = SPAN / 2.0
Y_MAC = SEMI_SPAN / 3.0 * (1.0 + 2.0 * TAPER) / (1.0 + TAPER)
ROOT_LE = MAC_QUARTER_STATION - 0.25 * MAC - Y_MAC * math.tan(math.radians(LE_SWEEP_DEG))
CG_STATION = CG_FRACTION * BODY_LENGTH
TE_SLOPE = (ROOT_LE + ROOT_CHORD - (ROOT_LE + SEMI_SPAN * math.tan(math.radians(LE_SWEEP_DEG)) + TIP_CHORD)) / SEMI_SPAN
HALF_CHORD_SWEEP = math.degrees(math.atan(math.tan(math.radians(LE_SWEEP_DEG)) - 2.0 / ASPECT * (1.0 - TAPER) / (1.0 + TAPER)))
PANEL_SLOPE = datcom_lift_slope(ASPECT, HALF_CHORD_SWEEP, APPROACH_MACH, SECTION_SLOPE_RATIO)


def chord_at(y):
    return ROOT_CHORD - (ROOT_CHORD - TIP_CHORD) * y / SEMI_SPAN


def le_at(y):
    return ROOT_LE + y * math.tan(math.radians(LE_SWEEP_DEG))


def te_at(y):
    return le_at(y) + chord_at(y)


def body_point(d, x, y):
    return (x, y, CG_STATION - d)


class Params:
    """The calibrated factors, one object so the calibration can vary them."""
    def __init__(self):
        self.incidence = AIRFRAME_INCIDENCE_DEG
        self.wing_efficiency = WING_EFFICIENCY
        self.wing_lift = WING_LIFT_FACTOR
        self.forebody = FOREBODY_LIFT_FACTOR
        self.elevon_eta = ELEVON_EFFECTIVENESS
        self.body_flap_incidence = BODY_FLAP_INCIDENCE_DEG
        self.rudder_efficiency = RUDDER_EFFICIENCY
        self.rudder_eta = RUDDER_EFFECTIVENESS
        self.side_factor = SIDE_FORCE_FACTOR
        self.profile_drag = PROFILE_DRAG


def build_tables(p):
    angles = table_angles()
    k_wing = 1.0 / (math.pi * ASPECT * p.wing_efficiency)
    # An elevon carries eta times the lift of a plate of its size, so its efficiency is eta
    # times the wing's (its induced drag is the wing's per unit lift): k_wing / eta. The
    # rudder halves' efficiency is calibrated on the speed brake's drag.
    elevon_k = k_wing / p.elevon_eta
    rudder_k = 1.0 / (math.pi * FIN_ASPECT_RATIO * p.rudder_efficiency)
    beta_s = math.sqrt(SUPERSONIC_MACH ** 2 - 1.0)
    super_cd0 = p.profile_drag + 4.0 * THICKNESS_RATIO ** 2 / beta_s
    tables = {
        "RudderTable": [lifting_entry(a, PANEL_SLOPE * p.rudder_eta, RUDDER_CN90, p.profile_drag, rudder_k, RUDDER_STALL, REVERSE_STALL, split=True) for a in angles],
        "SupersonicTable": [high_speed_entry(a, 4.0 / beta_s, (10.0, 30.0), NEWTONIAN_CP_MAX, super_cd0) for a in angles],
        "HypersonicTable": [high_speed_entry(a, 0.0, None, NEWTONIAN_CP_MAX, p.profile_drag) for a in angles],
        "ElevonTable": [lifting_entry(a, PANEL_SLOPE * p.elevon_eta, PLATE_CN90 * p.elevon_eta, p.profile_drag, elevon_k, ELEVON_STALL, REVERSE_STALL) for a in angles],
        "PanelTable": [lifting_entry(a, PANEL_SLOPE, PLATE_CN90, p.profile_drag, k_wing, PANEL_STALL, REVERSE_STALL) for a in angles],
    }
    return angles, tables


# ----------------------------------------------------------------------------
# Geometry
# ----------------------------------------------------------------------------
def frame(incidence_deg, roll_deg):
    """Chord and normal axes of a horizontal surface pitched nose-up by incidence and
    rolled about z (positive: +x side up)."""
    chord = rotate((0.0, 0.0, 1.0), (1.0, 0.0, 0.0), -incidence_deg)
    normal = rotate((0.0, 1.0, 0.0), (1.0, 0.0, 0.0), -incidence_deg)
    return rotate(chord, (0.0, 0.0, 1.0), roll_deg), rotate(normal, (0.0, 0.0, 1.0), roll_deg)


def surface(name, table, chord, area, aspect, efficiency, cop, normal, chord_axis, hinge_point=None, hinge_axis=None, what=""):
    return {
        "name": name, "table": table, "chord": chord, "area": area, "aspectRatio": aspect,
        "efficiency": efficiency, "hingePoint": hinge_point if hinge_point else cop,
        "hingeAxis": hinge_axis if hinge_axis else (1.0, 0.0, 0.0), "centreOfPressure": cop,
        "normal": normal, "chordAxis": chord_axis, "description": what,
    }


def wing_y(y):
    return WING_ROOT_Y + (y - BODY_HALF_WIDTH) * math.tan(math.radians(DIHEDRAL_DEG))


def elevon_on(y0, y1):
    for span, chord in ((INNER_ELEVON_SPAN, INNER_ELEVON_CHORD), (OUTER_ELEVON_SPAN, OUTER_ELEVON_CHORD)):
        if y0 >= span[0] - 1e-9 and y1 <= span[1] + 1e-9:
            return chord
    return 0.0


def build_surfaces(p):
    e_wing = p.wing_efficiency
    surfs = []

    # Rudder halves (0, 1): the rudder's planform split into two halves of half the area.
    # Hinge parallel to the fin trailing edge, axis pointing up the hinge: a positive angle
    # moves the trailing edge to -x (left), so the speed brake (+sb left, -sb right) opens.
    fin_te_root = FIN_ROOT_LE + FIN_ROOT_CHORD
    fin_te_tip = FIN_ROOT_LE + FIN_HEIGHT * math.tan(math.radians(LE_SWEEP_DEG)) + FIN_TIP_CHORD
    fin_te_slope = (fin_te_tip - fin_te_root) / FIN_HEIGHT
    s_mid = 0.5 * (RUDDER_SPAN[0] + RUDDER_SPAN[1])
    hinge_d = fin_te_root + fin_te_slope * s_mid - RUDDER_CHORD
    hinge_axis = unit((0.0, 1.0, -fin_te_slope))
    rudder_area = RUDDER_CHORD * (RUDDER_SPAN[1] - RUDDER_SPAN[0])
    for name, side in (("leftRudder", -1.0), ("rightRudder", 1.0)):
        x = 0.05 * side
        hp = body_point(hinge_d, x, FIN_ROOT_Y + s_mid)
        cop = body_point(hinge_d + 0.25 * RUDDER_CHORD, x, FIN_ROOT_Y + s_mid)
        surfs.append(surface(name, "RudderTable", RUDDER_CHORD, 0.5 * rudder_area, FIN_ASPECT_RATIO,
                             p.rudder_efficiency, cop, (side, 0.0, 0.0), (0.0, 0.0, 1.0), hp, hinge_axis,
                             "%s half of the split rudder / speed brake" % ("left" if side < 0 else "right")))

    # Elevons (2..5). Hinge axis along the hinge line, pointing to +x on both wings, so a
    # positive deflection raises the trailing edge on either wing.
    for name, span, chord, side in (("leftInnerElevon", INNER_ELEVON_SPAN, INNER_ELEVON_CHORD, LEFT_ELEVON_SIDE),
                                    ("leftOuterElevon", OUTER_ELEVON_SPAN, OUTER_ELEVON_CHORD, LEFT_ELEVON_SIDE),
                                    ("rightInnerElevon", INNER_ELEVON_SPAN, INNER_ELEVON_CHORD, -LEFT_ELEVON_SIDE),
                                    ("rightOuterElevon", OUTER_ELEVON_SPAN, OUTER_ELEVON_CHORD, -LEFT_ELEVON_SIDE)):
        y0, y1 = span
        ym = 0.5 * (y0 + y1)
        p0 = body_point(te_at(y0) - chord, side * y0, wing_y(y0))
        p1 = body_point(te_at(y1) - chord, side * y1, wing_y(y1))
        axis = unit(sub(p1, p0)) if side > 0 else unit(sub(p0, p1))
        hp = body_point(te_at(ym) - chord, side * ym, wing_y(ym))
        cop = body_point(te_at(ym) - 0.75 * chord, side * ym, wing_y(ym))
        ca, nn = frame(p.incidence, side * DIHEDRAL_DEG)
        surfs.append(surface(name, "ElevonTable", chord, chord * (y1 - y0), ASPECT, e_wing * p.elevon_eta, cop, nn, ca, hp, axis,
                             "elevon on the %s wing, y %.2f..%.2f m, driven by the %s elevon actuator"
                             % ("+x" if side > 0 else "-x", y0, y1, name[:4] if name.startswith("left") else name[:5])))

    # Wing strips (outboard of the body side). A strip carries the lift of its section less
    # what the elevon behind it carries (eta x elevon area), at the section's quarter chord,
    # times the wing's share of the lift.
    edges = [e if e is not None else SEMI_SPAN for e in WING_STRIP_EDGES]
    for side in (-1.0, 1.0):
        for y0, y1 in zip(edges, edges[1:]):
            ym = 0.5 * (y0 + y1)
            section = 0.5 * (chord_at(y0) + chord_at(y1)) * (y1 - y0)
            ce = elevon_on(y0, y1)
            area = p.wing_lift * (section - p.elevon_eta * ce * (y1 - y0))
            cop = body_point(le_at(ym) + 0.25 * chord_at(ym), side * ym, wing_y(ym))
            ca, nn = frame(p.incidence, side * DIHEDRAL_DEG)
            surfs.append(surface("", "PanelTable", chord_at(ym), area, ASPECT, e_wing, cop, nn, ca,
                                 what="wing strip y %.2f..%.2f m (%s)" % (y0, y1, "-x" if side < 0 else "+x")))

    # Carry-through: the theoretical wing inside the fuselage, both halves.
    for side in (-1.0, 1.0):
        y0, y1 = 0.0, BODY_HALF_WIDTH
        ym = 0.5 * (y0 + y1)
        section = 0.5 * (chord_at(y0) + chord_at(y1)) * (y1 - y0)
        cop = body_point(le_at(ym) + 0.25 * chord_at(ym), side * ym, WING_ROOT_Y)
        ca, nn = frame(p.incidence, 0.0)
        surfs.append(surface("", "PanelTable", chord_at(ym), section * p.wing_lift, ASPECT, e_wing, cop, nn, ca,
                             what="wing carry-through inside the fuselage (%s half)" % ("-x" if side < 0 else "+x")))

    # Forebody and glove: slender-body theory gives the lift (pi/2) b^2 q alpha of the
    # forward body whose span b grows; each panel carries the growth of (pi/2) b^2 over
    # its length (as an area at the panel slope), scaled by the forebody factor.
    def nose_width(d):
        return lerp_profile(NOSE_WIDTHS, d)

    def glove_width(d):
        return 2.0 * BODY_HALF_WIDTH + 2.0 * (d - GLOVE_START) * math.tan(math.radians(90.0 - GLOVE_SWEEP_DEG))

    for d0, d1 in ((0.0, 4.0), (4.0, GLOVE_START)):
        lift = 0.5 * math.pi * (nose_width(d1) ** 2 - nose_width(d0) ** 2)
        cop = body_point(d0 + 0.5 * (d1 - d0), 0.0, NOSE_Y)
        ca, nn = frame(p.incidence, 0.0)
        surfs.append(surface("", "PanelTable", d1 - d0, lift / PANEL_SLOPE * p.forebody, SLENDER_ASPECT_RATIO, SLENDER_EFFICIENCY,
                             cop, nn, ca, what="forebody lifting panel, stations %.1f..%.1f m" % (d0, d1)))
    wing_junction = ROOT_LE + BODY_HALF_WIDTH
    glove_cuts = [GLOVE_START, GLOVE_START + (wing_junction - GLOVE_START) / 3.0,
                  GLOVE_START + 2.0 * (wing_junction - GLOVE_START) / 3.0, wing_junction]
    for side in (-1.0, 1.0):
        for d0, d1 in zip(glove_cuts, glove_cuts[1:]):
            lift = 0.25 * math.pi * (glove_width(d1) ** 2 - glove_width(d0) ** 2)   # half per side
            w1 = 0.5 * glove_width(d1) - BODY_HALF_WIDTH
            cop = body_point(d0 + 2.0 / 3.0 * (d1 - d0), side * (BODY_HALF_WIDTH + 0.5 * w1), WING_ROOT_Y + 0.1)
            ca, nn = frame(p.incidence, 0.0)
            surfs.append(surface("", "PanelTable", d1 - d0, lift / PANEL_SLOPE * p.forebody, SLENDER_ASPECT_RATIO, SLENDER_EFFICIENCY,
                                 cop, nn, ca, what="glove (81 deg strake), stations %.1f..%.1f m (%s)" % (d0, d1, "-x" if side < 0 else "+x")))

    # Body flap: fixed, at the calibrated incidence.
    d0 = BODY_LENGTH
    cop = body_point(d0 + 0.25 * BODY_FLAP_CHORD, 0.0, BELLY_Y + 0.2)
    ca, nn = frame(p.body_flap_incidence, 0.0)
    surfs.append(surface("", "PanelTable", BODY_FLAP_CHORD, BODY_FLAP_SPAN * BODY_FLAP_CHORD, BODY_FLAP_ASPECT_RATIO,
                         BODY_FLAP_EFFICIENCY, cop, nn, ca, what="body flap (fixed)"))

    # Vertical fin strips ahead of the rudder hinge (section lift less eta x rudder area).
    for s0, s1 in zip(FIN_STRIP_EDGES, FIN_STRIP_EDGES[1:]):
        sm = 0.5 * (s0 + s1)
        chord = FIN_ROOT_CHORD + (FIN_TIP_CHORD - FIN_ROOT_CHORD) * sm / FIN_HEIGHT
        le = FIN_ROOT_LE + sm * math.tan(math.radians(LE_SWEEP_DEG))
        overlap = max(0.0, min(s1, RUDDER_SPAN[1]) - max(s0, RUDDER_SPAN[0]))
        area = chord * (s1 - s0) - p.rudder_eta * RUDDER_CHORD * overlap
        cop = body_point(le + 0.25 * chord, 0.0, FIN_ROOT_Y + sm)
        surfs.append(surface("", "PanelTable", chord, area, FIN_ASPECT_RATIO, FIN_EFFICIENCY, cop, (1.0, 0.0, 0.0), (0.0, 0.0, 1.0),
                             what="vertical fin strip %.1f..%.1f m above the root" % (s0, s1)))

    # Fuselage sides and OMS pods: side silhouette areas times the side-force factor, half
    # on each side, at the segment's centre.
    cuts = [0.0, 4.0, GLOVE_START, 15.19, 21.3, 27.0, BODY_LENGTH]
    for side in (-1.0, 1.0):
        for (d0, d1), share in zip(zip(cuts, cuts[1:]), SIDE_FORCE_SHARES):
            n = 8
            area = sum(lerp_profile(BODY_SIDE_HEIGHTS, d0 + (i + 0.5) * (d1 - d0) / n) for i in range(n)) * (d1 - d0) / n
            dm = 0.5 * (d0 + d1)
            x = side * 0.5 * (nose_width(dm) if dm < GLOVE_START else 2.0 * BODY_HALF_WIDTH)
            cop = body_point(dm, x, SIDE_Y)
            surfs.append(surface("", "PanelTable", d1 - d0, 0.5 * area * share * p.side_factor, SLENDER_ASPECT_RATIO, SLENDER_EFFICIENCY,
                                 cop, (side, 0.0, 0.0), (0.0, 0.0, 1.0),
                                 what="fuselage side, stations %.1f..%.1f m (%s)" % (d0, d1, "-x" if side < 0 else "+x")))
    for side in (-1.0, 1.0):
        d0, d1 = OMS_STATIONS
        cop = body_point(0.5 * (d0 + d1), side * OMS_X, OMS_Y)
        surfs.append(surface("", "PanelTable", d1 - d0, (d1 - d0) * OMS_HEIGHT * p.side_factor, SLENDER_ASPECT_RATIO, SLENDER_EFFICIENCY,
                             cop, (side, 0.0, 0.0), (0.0, 0.0, 1.0), what="OMS pod side (%s)" % ("-x" if side < 0 else "+x")))

    assert len(surfs) == 57, len(surfs)
    for s in surfs:
        if not s["area"] > 0.0:
            raise ValueError("surface '%s' gets no area: %s" % (s["description"], "lower the elevon or rudder effectiveness"))
    return surfs


# ----------------------------------------------------------------------------
# The model's force computation (same steps as the C++ AeroSurface)
# ----------------------------------------------------------------------------
def evaluate(table, a):
    x = a + 180.0 if a < -20.0 else ((a + 36.0) * 10.0 if a < 20.0 else a + 540.0)
    i = int(x)
    f = x - i
    j = i + 1 if i < 720 else 0
    e0, e1 = table[i], table[j]
    return tuple(e0[k] + f * (e1[k] - e0[k]) for k in range(3))


class Surface:
    def __init__(self, rec, tables):
        self.rec = rec
        self.table = tables[rec["table"]]
        self.set_deflection(0.0)

    def set_deflection(self, deg):
        r = self.rec
        self.cop = add(r["hingePoint"], rotate(sub(r["centreOfPressure"], r["hingePoint"]), r["hingeAxis"], deg))
        self.normal = rotate(r["normal"], r["hingeAxis"], deg)
        self.chord_axis = rotate(r["chordAxis"], r["hingeAxis"], deg)

    def forces(self, u, rho=RHO0, ground=1.0):
        r = self.rec
        v2 = dot(u, u)
        alpha = math.degrees(math.atan2(dot(self.normal, u), -dot(self.chord_axis, u)))
        cl, cd, cm = evaluate(self.table, alpha)
        cdi = cl * cl / (r["aspectRatio"] * math.pi * r["efficiency"])
        qs = 0.5 * rho * v2 * r["area"]
        vhat = mul(u, 1.0 / math.sqrt(v2))
        span = cross(self.chord_axis, self.normal)
        lift_dir = unit(cross(vhat, span))
        f = add(mul(lift_dir, cl * ground * qs), mul(vhat, (cd + cdi / ground) * qs))
        m = add(mul(span, cm * qs * r["chord"]), cross(self.cop, f))
        return f, m


class Vehicle:
    def __init__(self, surfaces, tables):
        self.surfaces = [Surface(s, tables) for s in surfaces]
        self.by_name = {s.rec["name"]: s for s in self.surfaces if s.rec["name"]}

    def set_controls(self, elevon=0.0, aileron=0.0, rudder=0.0, speedbrake=0.0):
        """Deflections as UpdateControlSurfaces makes them: left elevons elevon + aileron,
        right elevons elevon - aileron; rudder halves speedbrake - rudder and -rudder - speedbrake."""
        for n in ("leftInnerElevon", "leftOuterElevon"):
            self.by_name[n].set_deflection(elevon + aileron)
        for n in ("rightInnerElevon", "rightOuterElevon"):
            self.by_name[n].set_deflection(elevon - aileron)
        self.by_name["leftRudder"].set_deflection(speedbrake - rudder)
        self.by_name["rightRudder"].set_deflection(-rudder - speedbrake)

    def coefficients(self, alpha, beta=0.0, speed=APPROACH_MACH * SPEED_OF_SOUND):
        a, b = math.radians(alpha), math.radians(beta)
        u = (-speed * math.sin(b), speed * math.sin(a) * math.cos(b), -speed * math.cos(a) * math.cos(b))
        f, m = (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)
        for s in self.surfaces:
            fs, ms = s.forces(u)
            f, m = add(f, fs), add(m, ms)
        q = 0.5 * RHO0 * speed * speed
        lift_dir = (0.0, math.cos(a), math.sin(a))
        vhat = unit(u)
        return {
            "CL": dot(f, lift_dir) / (q * S_REF), "CD": dot(f, vhat) / (q * S_REF), "CY": f[0] / (q * S_REF),
            "Cm": -m[0] / (q * S_REF * MAC), "Cn": m[1] / (q * S_REF * SPAN), "Cl": -m[2] / (q * S_REF * SPAN),
        }


ELEVON_LIMITS = (-33.0, 18.0)    # the elevon actuators' travel, deg


def trim_elevon(veh, alpha, speedbrake=0.0):
    """Elevon deflection (both wings) within the actuators' travel that zeroes the
    pitching moment (bisection), or None when no deflection trims."""
    def cm(e):
        veh.set_controls(elevon=e, speedbrake=speedbrake)
        return veh.coefficients(alpha)["Cm"]
    lo, hi = ELEVON_LIMITS
    c_lo, c_hi = cm(lo), cm(hi)
    if c_lo * c_hi > 0.0:
        veh.set_controls(speedbrake=speedbrake)
        return None
    for _ in range(32):
        mid = 0.5 * (lo + hi)
        c_mid = cm(mid)
        if (c_mid > 0.0) == (c_lo > 0.0):
            lo, c_lo = mid, c_mid
        else:
            hi = mid
    veh.set_controls(speedbrake=speedbrake)
    return 0.5 * (lo + hi)


def alpha_for_cl(veh, cl, elevon=0.0, speedbrake=0.0):
    veh.set_controls(elevon=elevon, speedbrake=speedbrake)
    a0, a1 = 0.0, 10.0
    c0, c1 = veh.coefficients(a0)["CL"] - cl, veh.coefficients(a1)["CL"] - cl
    for _ in range(40):
        if abs(c1) < 1e-10 or c1 == c0:
            break
        a0, a1, c0 = a1, a1 - c1 * (a1 - a0) / (c1 - c0), c1
        c1 = veh.coefficients(a1)["CL"] - cl
    return a1


def trimmed_at_cl(veh, cl, speedbrake=0.0):
    """(alpha, elevon) that give lift coefficient cl with zero pitching moment."""
    e = 0.0
    a = alpha_for_cl(veh, cl, e, speedbrake)
    for _ in range(20):
        e = trim_elevon(veh, a, speedbrake)
        if e is None:
            veh.set_controls()
            raise ValueError("no elevon deflection within the travel trims the vehicle at CL %.3f "
                             "(%.1f deg, speed brake %.1f deg)" % (cl, a, speedbrake))
        a_new = alpha_for_cl(veh, cl, e, speedbrake)
        if abs(a_new - a) < 1e-7:
            a = a_new
            break
        a = a_new
    veh.set_controls()
    return a, e


def measure(p, keys=None):
    """The calibrated quantities of a parameter set (all, or those named in keys)."""
    _, tables = build_tables(p)
    veh = Vehicle(build_surfaces(p), tables)
    want = set(keys) if keys else {k for _, k, _, _ in CALIBRATION}
    out = {}
    da = 0.5
    if want & {"cl_alpha", "margin", "sb_dcd"}:
        c_lo, c_5, c_hi = veh.coefficients(5.0 - da), veh.coefficients(5.0), veh.coefficients(5.0 + da)
        out["cl_alpha"] = (c_hi["CL"] - c_lo["CL"]) / math.radians(2 * da)
        m_lo, m_hi = veh.coefficients(MARGIN_ALPHA - da), veh.coefficients(MARGIN_ALPHA + da)
        out["margin"] = -(m_hi["Cm"] - m_lo["Cm"]) / (m_hi["CL"] - m_lo["CL"])
        veh.set_controls(speedbrake=49.3)
        out["sb_dcd"] = veh.coefficients(5.0)["CD"] - c_5["CD"]
        veh.set_controls()
    if want & {"cl0", "cd0"}:
        c0 = veh.coefficients(0.0)
        out["cl0"], out["cd0"] = c0["CL"], c0["CD"]
    if "elevon_power" in want:
        veh.set_controls(elevon=1.0)
        up = veh.coefficients(5.0)["Cm"]
        veh.set_controls(elevon=-1.0)
        out["elevon_power"] = (up - veh.coefficients(5.0)["Cm"]) / 2.0
        veh.set_controls()
    if "rudder_power" in want:
        veh.set_controls(rudder=1.0)
        plus = veh.coefficients(5.0)["Cn"]
        veh.set_controls(rudder=-1.0)
        out["rudder_power"] = (plus - veh.coefficients(5.0)["Cn"]) / 2.0
        veh.set_controls()
    if "cn_beta" in want:
        out["cn_beta"] = (veh.coefficients(5.0, 1.0)["Cn"] - veh.coefficients(5.0, -1.0)["Cn"]) / 2.0
    if "ogs_trim" in want:
        out["ogs_trim"] = trimmed_at_cl(veh, OGS_CL, OGS_SPEEDBRAKE)[1]
    if "ld_max" in want:
        out["ld_max"] = ld_max(veh)[0]
    return out


def trimmed_ld(veh, alpha, speedbrake=0.0):
    e = trim_elevon(veh, alpha, speedbrake)
    if e is None:
        raise ValueError("no elevon deflection within the travel trims the vehicle at %.1f deg" % alpha)
    veh.set_controls(elevon=e, speedbrake=speedbrake)
    c = veh.coefficients(alpha)
    veh.set_controls()
    return c["CL"], c["CL"] / (c["CD"] + BASE_DRAG_CD)


def ld_max(veh, speedbrake=0.0):
    """Largest trimmed lift-to-drag ratio with the base drag, and its CL (golden section
    over the angle of attack)."""
    lo, hi = 3.0, 18.0
    g = (math.sqrt(5.0) - 1.0) / 2.0
    x1, x2 = hi - g * (hi - lo), lo + g * (hi - lo)
    f1, f2 = trimmed_ld(veh, x1, speedbrake)[1], trimmed_ld(veh, x2, speedbrake)[1]
    for _ in range(24):
        if f1 > f2:
            hi, x2, f2 = x2, x1, f1
            x1 = hi - g * (hi - lo)
            f1 = trimmed_ld(veh, x1, speedbrake)[1]
        else:
            lo, x1, f1 = x1, x2, f2
            x2 = lo + g * (hi - lo)
            f2 = trimmed_ld(veh, x2, speedbrake)[1]
    cl, ld = trimmed_ld(veh, 0.5 * (lo + hi), speedbrake)
    return ld, cl


# (factor attribute, measured key, name of the target, step for the secant's first try).
# The targets are looked up when the calibration runs, so --try can change them.
CALIBRATION = [
    ("incidence", "cl0", "TARGET_CL0", 0.2),
    ("profile_drag", "cd0", "TARGET_CD0", 0.001),
    ("wing_lift", "cl_alpha", "TARGET_CL_ALPHA", 0.05),
    ("forebody", "margin", "TARGET_STATIC_MARGIN", 0.1),
    ("elevon_eta", "elevon_power", "TARGET_ELEVON_POWER", 0.1),
    ("body_flap_incidence", "ogs_trim", "TARGET_OGS_TRIM", 1.0),
    ("rudder_efficiency", "sb_dcd", "TARGET_SPEEDBRAKE_DCD", 0.1),
    ("wing_efficiency", "ld_max", "TARGET_LD_MAX", 0.02),
    ("rudder_eta", "rudder_power", "TARGET_RUDDER_POWER", 0.1),
    ("side_factor", "cn_beta", "TARGET_CN_BETA", 0.05),
]


def solve_linear(a, b):
    """Gaussian elimination with partial pivoting (a is n x n, b has n entries)."""
    n = len(b)
    m = [list(row) + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        piv = max(range(c, n), key=lambda r: abs(m[r][c]))
        if abs(m[piv][c]) < 1e-15:
            raise SystemExit("aerogen: calibration is singular (a factor has no effect on its target)")
        m[c], m[piv] = m[piv], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


def calibrate(p, verbose=False):
    """Newton iteration on all factors at once (Jacobian by finite differences, step
    halving when a step makes things worse) until every target is met to 0.01 %."""
    attrs = [c[0] for c in CALIBRATION]
    keys = [c[1] for c in CALIBRATION]
    targets = [globals()[c[2]] for c in CALIBRATION]
    steps = [c[3] for c in CALIBRATION]
    scale = [max(abs(t), 1e-3) for t in targets]

    def residual():
        m = measure(p)
        return [(m[k] - t) / s for k, t, s in zip(keys, targets, scale)]

    r = residual()
    for it in range(30):
        worst = max(abs(v) for v in r)
        if verbose:
            print("calibration step %d: worst relative miss %.2e" % (it, worst), file=sys.stderr)
        if worst < 1e-4:
            return
        x = [getattr(p, a) for a in attrs]
        jac = [[0.0] * len(attrs) for _ in attrs]
        for j, a in enumerate(attrs):
            h = 0.05 * steps[j]
            setattr(p, a, x[j] + h)
            rj = residual()
            setattr(p, a, x[j])
            for i in range(len(attrs)):
                jac[i][j] = (rj[i] - r[i]) / h
        dx = solve_linear(jac, [-v for v in r])
        lam = 1.0
        while True:
            for j, a in enumerate(attrs):
                setattr(p, a, x[j] + lam * dx[j])
            r_new = residual()
            if max(abs(v) for v in r_new) < worst or lam < 1e-3:
                break
            lam *= 0.5
        r = r_new
    for k, v in zip(keys, r):
        print("  %s misses its target by %.3g %%" % (k, 100.0 * v), file=sys.stderr)
    raise SystemExit("aerogen: calibration did not converge; check the targets")


# ----------------------------------------------------------------------------
# Report and output
# ----------------------------------------------------------------------------
def figures(p):
    _, tables = build_tables(p)
    veh = Vehicle(build_surfaces(p), tables)
    rows = []
    for alpha in [-4, -2, 0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20]:
        veh.set_controls()
        c = veh.coefficients(float(alpha))
        row = {"alpha": alpha, "CL": c["CL"], "CD": c["CD"], "LD_with_base": c["CL"] / (c["CD"] + BASE_DRAG_CD),
               "Cm": c["Cm"], "trimElevon": None, "trimCL": None, "trimCD": None, "trimLD_with_base": None}
        # An angle no elevon deflection within the travel trims (a stiff vehicle at a high
        # angle) has no trimmed figures.
        e = trim_elevon(veh, float(alpha))
        if e is not None:
            veh.set_controls(elevon=e)
            t = veh.coefficients(float(alpha))
            row.update({"trimElevon": e, "trimCL": t["CL"], "trimCD": t["CD"],
                        "trimLD_with_base": t["CL"] / (t["CD"] + BASE_DRAG_CD)})
        veh.set_controls()
        rows.append(row)
    sb = []
    for frac in (0.0, 0.23, 0.25, 0.5, 0.75, 1.0):
        veh.set_controls(speedbrake=49.3 * frac)
        sb.append({"speedbrake": frac, "dCD_at_5deg": veh.coefficients(5.0)["CD"] - rows[5]["CD"],
                   "dCm_at_5deg": veh.coefficients(5.0)["Cm"] - rows[5]["Cm"]})
    veh.set_controls()
    m = measure(p)
    ogs_alpha, ogs_trim = trimmed_at_cl(veh, OGS_CL, OGS_SPEEDBRAKE)
    td_alpha, td_trim = trimmed_at_cl(veh, 0.536, 0.23 * 49.3)
    rudder_sb = []
    for frac in (0.0, 0.25, 0.5, 0.75, 1.0):
        veh.set_controls(rudder=2.0, speedbrake=49.3 * frac)
        plus = veh.coefficients(5.0)["Cn"]
        veh.set_controls(rudder=-2.0, speedbrake=49.3 * frac)
        rudder_sb.append({"speedbrake": frac, "CnPerDegRudder": (plus - veh.coefficients(5.0)["Cn"]) / 4.0})
    veh.set_controls(aileron=1.0)
    roll = veh.coefficients(5.0)["Cl"]
    veh.set_controls()
    b_plus, b_minus = veh.coefficients(5.0, 1.0), veh.coefficients(5.0, -1.0)
    margins = []
    for alpha in (0.0, 5.0, 9.0, 12.0, 14.0, 16.0):
        lo, hi = veh.coefficients(alpha - 0.5), veh.coefficients(alpha + 0.5)
        margins.append({"alpha": alpha, "staticMargin": -(hi["Cm"] - lo["Cm"]) / (hi["CL"] - lo["CL"])})
    ld, ld_cl = ld_max(veh)
    glide = 1.0 / math.tan(math.radians(20.0))
    sb_lo, sb_hi = 0.0, 49.3
    for _ in range(30):
        sb_mid = 0.5 * (sb_lo + sb_hi)
        a, e = trimmed_at_cl(veh, OGS_CL, sb_mid)
        veh.set_controls(elevon=e, speedbrake=sb_mid)
        c = veh.coefficients(a)
        veh.set_controls()
        if c["CL"] / (c["CD"] + BASE_DRAG_CD) > glide:
            sb_lo = sb_mid
        else:
            sb_hi = sb_mid
    return {
        "ogsSpeedbrakeFractionFor20DegGlide": 0.5 * (sb_lo + sb_hi) / 49.3,
        "alphaSweep": rows, "staticMarginByAlpha": margins, "speedbrake": sb, "rudderWithSpeedbrake": rudder_sb,
        "CL0": m["cl0"], "liftCurveSlopePerRad": m["cl_alpha"], "staticMargin": m["margin"],
        "elevonPowerPerDeg": m["elevon_power"], "rudderPowerPerDeg": m["rudder_power"],
        "rollPowerPerDegAileron": roll, "CnBetaPerDeg": m["cn_beta"],
        "ClBetaPerDeg": (b_plus["Cl"] - b_minus["Cl"]) / 2.0, "CYBetaPerDeg": (b_plus["CY"] - b_minus["CY"]) / 2.0,
        "speedbrakeFullDCD": m["sb_dcd"], "maxLDWithBase": ld, "maxLDCL": ld_cl,
        "ogsAlpha": ogs_alpha, "ogsTrimElevon": ogs_trim, "touchdownAlpha": td_alpha, "touchdownTrimElevon": td_trim,
    }


def print_figures(fig, p):
    out = sys.stdout
    print("calibrated factors:", file=out)
    for attr, _, _, _ in CALIBRATION:
        print("  %-22s %10.5f" % (attr, getattr(p, attr)), file=out)
    print("panel lift slope (DATCOM, M %.2f) %.4f /rad, half-chord sweep %.1f deg"
          % (APPROACH_MACH, PANEL_SLOPE, HALF_CHORD_SWEEP), file=out)
    print("whole vehicle, M %.2f, sea level, speed brake closed, gear up (CD without base drag %.4f):" % (APPROACH_MACH, BASE_DRAG_CD), file=out)
    print("  alpha     CL      CD   L/D+base    Cm(e=0)  trim elevon  trim CL  trim L/D+base", file=out)
    for r in fig["alphaSweep"]:
        line = "  %5.1f  %6.3f  %6.4f  %6.2f    %8.4f" % (r["alpha"], r["CL"], r["CD"], r["LD_with_base"], r["Cm"])
        if r["trimElevon"] is None:
            line += "    no trim within the elevon travel"
        else:
            line += "    %7.2f     %6.3f   %6.2f" % (r["trimElevon"], r["trimCL"], r["trimLD_with_base"])
        print(line, file=out)
    print("speed brake (fraction of 49.3 deg per half): dCD, dCm at 5 deg", file=out)
    for r in fig["speedbrake"]:
        print("  %4.2f  %7.4f  %8.4f" % (r["speedbrake"], r["dCD_at_5deg"], r["dCm_at_5deg"]), file=out)
    print("static margin -dCm/dCL by angle of attack:", file=out)
    for r in fig["staticMarginByAlpha"]:
        print("  %5.1f  %7.4f" % (r["alpha"], r["staticMargin"]), file=out)
    print("rudder power with the speed brake open (fraction): dCn per deg", file=out)
    for r in fig["rudderWithSpeedbrake"]:
        print("  %4.2f  %8.5f" % (r["speedbrake"], r["CnPerDegRudder"]), file=out)
    for k in ("CL0", "liftCurveSlopePerRad", "staticMargin", "elevonPowerPerDeg", "rudderPowerPerDeg", "rollPowerPerDegAileron",
              "CnBetaPerDeg", "ClBetaPerDeg", "CYBetaPerDeg", "speedbrakeFullDCD", "maxLDWithBase", "maxLDCL",
              "ogsAlpha", "ogsTrimElevon", "ogsSpeedbrakeFractionFor20DegGlide", "touchdownAlpha", "touchdownTrimElevon"):
        print("  %-24s %9.5f" % (k, fig[k]), file=out)


def fmt(v):
    return None if v is None else float("%.7g" % v)


def asset_text(p, fig):
    """The asset of a calibrated parameter set, as the JSON text written."""
    angles, tables = build_tables(p)
    surfs = build_surfaces(p)
    doc = {
        "about": "Orbiter aerodynamic tables and surfaces, generated by tools/aerogen/aerogen.py; "
                 "see tools/aerogen/README.md. Rows: [angle of attack deg, lift, drag, moment].",
        "calibratedFactors": {attr: fmt(getattr(p, attr)) for attr, _, _, _ in CALIBRATION},
        "wholeVehicle": {k: ([{kk: fmt(vv) for kk, vv in r.items()} for r in v] if isinstance(v, list) else fmt(v)) for k, v in fig.items()},
        "tables": {name: [[a, fmt(e[0]), fmt(e[1]), fmt(e[2])] for a, e in zip(angles, rows)] for name, rows in tables.items()},
        "surfaces": [{
            "name": s["name"], "description": s["description"], "table": s["table"], "chord": fmt(s["chord"]),
            "area": fmt(s["area"]), "aspectRatio": fmt(s["aspectRatio"]), "efficiency": fmt(s["efficiency"]),
            "hingePoint": [fmt(v) for v in s["hingePoint"]], "hingeAxis": [fmt(v) for v in s["hingeAxis"]],
            "centreOfPressure": [fmt(v) for v in s["centreOfPressure"]], "normal": [fmt(v) for v in s["normal"]],
            "chordAxis": [fmt(v) for v in s["chordAxis"]],
        } for s in surfs],
    }
    return to_json(doc)


def write_atomically(path, text):
    """Writes text to path through a temporary file in the same folder, so a reader never
    sees half an asset and a failed write leaves the old one."""
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".orbiter-", suffix=".tmp", dir=folder)
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as fh:
            fh.write(text)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def parse_variant(text):
    """A --try variant: NAME=VALUE[,NAME=VALUE...] of the script's TARGET_ values."""
    out = {}
    for item in text.split(","):
        name, sep, value = item.partition("=")
        name = name.strip()
        if not sep or not name.startswith("TARGET_") or name not in globals():
            raise ValueError("--try %r: expected TARGET_NAME=VALUE with a target of the script" % text)
        try:
            out[name] = float(value)
        except ValueError:
            raise ValueError("--try %r: %r is not a number" % (text, value)) from None
    return out


def calibrated_asset(overrides):
    """Calibrates with the targets changed by overrides; returns (params, figures, asset text)."""
    saved = {k: globals()[k] for k in overrides}
    globals().update(overrides)
    try:
        p = Params()
        calibrate(p, verbose=False)
        fig = figures(p)
        return p, fig, asset_text(p, fig)
    finally:
        globals().update(saved)


# The box --search draws its variants from: each target uniform between its two values.
SEARCH_RANGES = {
    "TARGET_LD_MAX": (4.3, 5.0),
    "TARGET_CL_ALPHA": (3.0, 5.3),
    "TARGET_CD0": (0.012, 0.026),
    "TARGET_STATIC_MARGIN": (0.015, 0.09),
    "TARGET_ELEVON_POWER": (0.006, 0.012),
    "TARGET_SPEEDBRAKE_DCD": (0.02, 0.045),
}


def search_variants(count, start):
    """count variants drawn from SEARCH_RANGES by a generator started at start (the same
    start draws the same variants), rounded to four significant figures."""
    rnd = random.Random(start)
    return [{name: float("%.4g" % rnd.uniform(lo, hi)) for name, (lo, hi) in SEARCH_RANGES.items()}
            for _ in range(count)]


def fly_variant(job):
    """Calibrates and flies one variant (in a worker process); returns (overrides, figures
    or None, flown results or None, error text or None)."""
    overrides, shuttle, assets_root = job
    import flown
    try:
        _, fig, asset = calibrated_asset(overrides)
    except (ValueError, SystemExit) as e:  # targets that give no usable vehicle: reported, not flown
        return overrides, None, None, "calibration failed: %s" % e
    return overrides, fig, flown.fly_all(asset, shuttle, assets_root, 1), None


def search_rows(outcomes):
    """The CSV rows of a search, best first: targets, whole-vehicle figures, the ranking
    figures and, per case, grade and touchdown distance from the aim point."""
    import flown
    names = list(SEARCH_RANGES)
    header = [n[len("TARGET_"):].lower() for n in names] + ["measured_lift_slope", "measured_max_ld",
                                                           "measured_static_margin", "dives", "hard", "aims_met",
                                                           "shortfall"]
    for case in flown.CASES:
        header += [case[0] + ":grade", case[0] + ":zone_ft", case[0] + ":keas"]
    ranked = []
    for overrides, fig, results, error in outcomes:
        row = ["%.4g" % overrides[n] for n in names]
        if error:
            ranked.append(((1 << 30, 0, 0.0), row + ["", "", "", "", "", "", error] + [""] * (len(header) - len(row) - 7)))
            continue
        s = flown.summary(results)
        row += ["%.4f" % fig["liftCurveSlopePerRad"], "%.3f" % fig["maxLDWithBase"], "%.4f" % fig["staticMargin"],
                str(s["dives"]), str(s["hard"]), str(s["met"]), "%.2f" % s["shortfall"]]
        for case in flown.CASES:
            f = results[case[0]]
            row += [f.get("grade") or f.get("error", ""), flown._f(f.get("zone"), "%.0f"), flown._f(f.get("keas"), "%.0f")]
        ranked.append((flown.rank(s), row))
    ranked.sort(key=lambda r: r[0])
    return header, [r[1] for r in ranked]


def write_csv(path, header, rows):
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow(header)
    w.writerows(rows)
    write_atomically(path, buf.getvalue())


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="print the figures, write nothing")
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.normpath(os.path.join(here, "..", ".."))
    ap.add_argument("--out", default=os.path.join(repo, "assets", "aero", "orbiter.json"))
    ap.add_argument("--fly", action="store_true",
                    help="also fly every autoland approach and wind case on the asset and print the flown figures")
    ap.add_argument("--try", dest="variants", action="append", default=[], metavar="TARGET_NAME=VALUE[,...]",
                    help="fly a variant of the targets (repeatable); writes nothing")
    ap.add_argument("--shuttle", default=os.path.join(repo, "build", "app", "shuttle"), help="the shuttle program to fly with")
    ap.add_argument("--jobs", type=int, default=3, help="landings (with --search: variants) flown at once")
    ap.add_argument("--search", type=int, default=0, metavar="N",
                    help="draw N variants from the search box, fly each, write the ranked table; writes no asset")
    ap.add_argument("--search-start", type=int, default=1, metavar="S", help="start value of the search's draws")
    ap.add_argument("--results", default="aerogen-search.csv", help="the CSV file --search writes")
    args = ap.parse_args()
    flies = args.fly or args.variants or args.search
    if args.search < 0:
        ap.error("--search needs a count of at least 1")
    if args.jobs < 1:
        ap.error("--jobs needs at least 1")
    if flies and not os.access(args.shuttle, os.X_OK):
        ap.error("%s is not a program (build it, or name it with --shuttle)" % args.shuttle)
    if flies and not os.environ.get("SHUTTLE_DATA_DIR"):
        ap.error("--fly, --try and --search need SHUTTLE_DATA_DIR (the published data the landings read)")
    try:
        variants = [parse_variant(text) for text in args.variants]
    except ValueError as e:
        ap.error(str(e))

    if args.search:
        jobs = [(v, args.shuttle, os.path.join(repo, "assets")) for v in search_variants(args.search, args.search_start)]
        outcomes = []
        with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
            for n, outcome in enumerate(pool.map(fly_variant, jobs), start=1):
                outcomes.append(outcome)
                print("variant %d of %d flown" % (n, len(jobs)), file=sys.stderr, flush=True)
        header, rows = search_rows(outcomes)
        write_csv(args.results, header, rows)
        for row in rows[:10]:
            print(", ".join("%s %s" % (h, v) for h, v in zip(header[:13], row[:13])))
        print("wrote %s" % args.results, file=sys.stderr)
        return

    if args.variants:
        import flown
        for text, overrides in zip(["the script's own targets"] + args.variants, [{}] + variants):
            try:
                _, fig, asset = calibrated_asset(overrides)
            except ValueError as e:
                print("variant %s: the targets give no usable vehicle: %s" % (text, e), flush=True)
                continue
            results = flown.fly_all(asset, args.shuttle, os.path.join(repo, "assets"), args.jobs)
            lines, met, aimed = flown.table(results)
            print("variant %s: lift slope %.3f /rad, max L/D %.3f, static margin %.4f"
                  % (text, fig["liftCurveSlopePerRad"], fig["maxLDWithBase"], fig["staticMargin"]))
            print(lines, flush=True)
        return

    p = Params()
    try:
        calibrate(p, verbose=True)
        fig = figures(p)
    except ValueError as e:
        print("aerogen: the targets give no usable vehicle: %s" % e, file=sys.stderr)
        sys.exit(2)
    print_figures(fig, p)
    text = asset_text(p, fig)
    if args.fly:
        import flown
        results = flown.fly_all(text, args.shuttle, os.path.join(repo, "assets"), args.jobs)
        print("flown on this asset:")
        print(flown.table(results)[0])
    if args.check:
        return
    write_atomically(args.out, text)
    print("wrote %s" % os.path.normpath(args.out), file=sys.stderr)


def to_json(doc):
    """JSON with one table row or one surface per line, so the file reads as a table."""
    parts = ["{\n"]
    keys = list(doc.keys())
    for n, key in enumerate(keys):
        val = doc[key]
        parts.append('  %s: ' % json.dumps(key))
        if key == "tables":
            parts.append("{\n")
            names = list(val.keys())
            for m, name in enumerate(names):
                parts.append('    %s: [\n' % json.dumps(name))
                rows = val[name]
                parts.append(",\n".join("      " + json.dumps(r) for r in rows))
                parts.append("\n    ]%s\n" % ("," if m + 1 < len(names) else ""))
            parts.append("  }")
        elif key == "surfaces":
            parts.append("[\n")
            parts.append(",\n".join("    " + json.dumps(s) for s in val))
            parts.append("\n  ]")
        else:
            parts.append(json.dumps(val, indent=2).replace("\n", "\n  "))
        parts.append(",\n" if n + 1 < len(keys) else "\n")
    parts.append("}\n")
    return "".join(parts)


if __name__ == "__main__":
    main()
