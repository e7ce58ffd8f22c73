#!/usr/bin/env python3
"""Writes hygdata.csv, the sample star catalogue: the Sun at row 0, then well-known stars with
their published values (position, parallax distance, proper motion, radial velocity, magnitude,
colour index, spectral type, designations). The derived columns follow the catalogue's formulas:
  rarad = ra * pi / 12, decrad = dec * pi / 180
  x = dist cos(dec) cos(ra), y = dist cos(dec) sin(ra), z = dist sin(dec)
  absmag = mag - 5 log10(dist / 10), lum = 10^(0.4 (4.85 - absmag))
  pmrarad, pmdecrad = proper motion (mas/yr) in radians per year
  velocity (parsecs per year) = rv * 1.0227e-6 along the line of sight plus dist * proper motion
    across it.
Run it from this folder; the labels come from `shuttle catalogue labels`."""
import math

HEADER = ("id,hip,hd,hr,gl,bf,proper,ra,dec,dist,pmra,pmdec,rv,mag,absmag,spect,ci,x,y,z,vx,vy,vz,"
          "rarad,decrad,pmrarad,pmdecrad,bayer,flam,con,comp,comp_primary,base,lum,var,var_min,var_max")
SUN = ("0,,,,,,Sol,0.000000,0.000000,0.0000,0.00,0.00,0.0,-26.700,4.850,G2V,0.656,0.000005,0.000000,0.000000,"
       "0.00000000,0.00000000,0.00000000,0.00000000,0.00000000,0.0000000000,0.0000000000,,,,1,0,,1.000000,,,")

# proper, hip, hd, hr, gl, bayer, flam, con, ra (h), dec (deg), dist (pc), pmra, pmdec (mas/yr), rv (km/s),
# mag, ci, spect, var, var_min, var_max
STARS = [
    ("Alpheratz", 677, 358, 15, "", "Alp", 21, "And", 0.139791, 29.090432, 29.7442, 135.68, -162.95, -12.0, 2.07, -0.038, "B9p", "Alp", 2.07, 2.06),
    ("", 1, 224700, None, "", "", None, "Psc", 0.000060, 1.089009, 219.7802, -5.20, -1.88, 0.0, 9.10, 0.482, "F5", "", None, None),
    ("Achernar", 7588, 10144, 472, "", "Alp", None, "Eri", 1.628556, -57.236753, 44.0917, 88.02, -40.08, 16.0, 0.45, -0.158, "B3Vpe", "", None, None),
    ("", 8102, 10700, 509, "Gl 71", "Tau", 52, "Cet", 1.734467, -15.937480, 3.6502, -1721.82, 854.07, -16.4, 3.49, 0.727, "G8V", "", None, None),
    ("Mira", 10826, 14386, 681, "", "Omi", 68, "Cet", 2.322442, -2.977643, 91.7431, 10.33, -239.48, 63.5, 6.47, 1.42, "M7IIIe", "Omi", 10.1, 2.0),
    ("Polaris", 11767, 8890, 424, "", "Alp", 1, "UMi", 2.529750, 89.264109, 132.6260, 44.22, -11.74, -17.4, 1.97, 0.636, "F7:Ib-IIv", "Alp", 2.0, 1.94),
    ("Algol", 14576, 19356, 936, "", "Bet", 26, "Per", 3.136148, 40.955648, 28.4576, 2.39, -1.44, 4.0, 2.09, -0.003, "B8V", "Bet", 3.39, 2.09),
    ("Mirfak", 15863, 20902, 1017, "", "Alp", 33, "Per", 3.405377, 49.861176, 155.2795, 24.11, -26.01, -2.0, 1.79, 0.481, "F5Ib", "", None, None),
    ("", 16537, 22049, 1084, "Gl 144", "Eps", 18, "Eri", 3.548844, -9.458262, 3.2164, -976.44, 17.97, 15.5, 3.72, 0.881, "K2V", "Eps", 3.81, 3.72),
    ("Aldebaran", 21421, 29139, 1457, "Gl 171.1A", "Alp", 87, "Tau", 4.598677, 16.509301, 20.4332, 62.78, -189.36, 54.3, 0.87, 1.538, "K5III", "Alp", 0.95, 0.84),
    ("Rigel", 24436, 34085, 1713, "", "Bet", 19, "Ori", 5.242298, -8.201640, 264.5503, 1.87, -0.56, 20.7, 0.18, -0.030, "B8Ia", "Bet", 0.3, 0.05),
    ("Capella", 24608, 34029, 1708, "Gl 194", "Alp", 13, "Aur", 5.278150, 45.997991, 12.9383, 75.52, -427.13, 29.2, 0.08, 0.795, "M1", "Alp", 0.16, 0.03),
    ("Bellatrix", 25336, 35468, 1790, "", "Gam", 24, "Ori", 5.418851, 6.349702, 74.5156, -8.75, -13.28, 18.2, 1.64, -0.224, "B2III", "Gam", 1.66, 1.59),
    ("Elnath", 25428, 35497, 1791, "", "Bet", 112, "Tau", 5.438198, 28.607452, 40.1767, 23.28, -174.22, 9.2, 1.65, -0.130, "B7III", "", None, None),
    ("Alnilam", 26311, 37128, 1903, "", "Eps", 46, "Ori", 5.603559, -1.201920, 606.0606, 1.49, -1.06, 25.9, 1.69, -0.184, "B0Ia", "Eps", 1.71, 1.64),
    ("Alnitak", 26727, 37742, 1948, "", "Zet", 50, "Ori", 5.679313, -1.942572, 225.7336, 3.99, 2.54, 18.5, 1.74, -0.199, "O9.7Ib", "", None, None),
    ("Betelgeuse", 27989, 39801, 2061, "", "Alp", 58, "Ori", 5.919529, 7.407063, 152.6718, 27.33, 10.86, 21.0, 0.45, 1.500, "M2Ib", "Alp", 1.3, 0.0),
    ("Canopus", 30438, 45348, 2326, "", "Alp", None, "Car", 6.399195, -52.695718, 95.8773, 19.99, 23.67, 20.5, -0.62, 0.164, "F0Ib", "", None, None),
    ("Sirius", 32349, 48915, 2491, "Gl 244A", "Alp", 9, "CMa", 6.752481, -16.716116, 2.6371, -546.01, -1223.08, -9.4, -1.44, 0.009, "A0m...", "", None, None),
    ("Adhara", 33579, 52089, 2618, "", "Eps", 21, "CMa", 6.977097, -28.972084, 132.1004, 2.63, 2.29, 27.3, 1.50, -0.211, "B2II", "", None, None),
    ("Castor", 36850, 60179, 2891, "Gl 278A", "Alp", 66, "Gem", 7.576634, 31.888276, 15.5958, -206.33, -148.18, 6.0, 1.58, 0.034, "A2Vm", "", None, None),
    ("Procyon", 37279, 61421, 2943, "Gl 280A", "Alp", 10, "CMi", 7.655033, 5.224993, 3.5142, -716.57, -1034.58, -3.2, 0.40, 0.432, "F5IV-V", "", None, None),
    ("Pollux", 37826, 62509, 2990, "Gl 286", "Bet", 78, "Gem", 7.755277, 28.026199, 10.3584, -625.69, -45.95, 3.3, 1.16, 0.991, "K0IIIvar", "", None, None),
    ("Regulus", 49669, 87901, 3982, "", "Alp", 32, "Leo", 10.139532, 11.967207, 23.7586, -249.40, 4.91, 5.9, 1.36, -0.087, "B7V", "", None, None),
    ("Dubhe", 54061, 95689, 4301, "", "Alp", 50, "UMa", 11.062155, 61.751033, 37.6789, -136.46, -35.25, -9.4, 1.81, 1.061, "F7V", "", None, None),
    ("Acrux", 60718, 108248, 4730, "", "Alp-1", None, "Cru", 12.443311, -63.099092, 98.3284, -35.37, -14.73, -11.2, 0.77, -0.243, "B0.5IV", "", None, None),
    ("Becrux", 62434, 111123, 4853, "", "Bet", None, "Cru", 12.795359, -59.688764, 108.1081, -48.24, -12.82, 15.6, 1.25, -0.238, "B0.5III", "Bet", 1.31, 1.23),
    ("Alioth", 62956, 112185, 4905, "", "Eps", 77, "UMa", 12.900472, 55.959821, 24.8139, 111.74, -8.99, -9.3, 1.76, -0.022, "A0pCr", "Eps", 1.78, 1.75),
    ("Mizar", 65378, 116656, 5054, "", "Zet", 79, "UMa", 13.398747, 54.925362, 23.9578, 121.23, -22.01, -6.3, 2.23, 0.057, "A2V", "", None, None),
    ("Spica", 65474, 116658, 5056, "", "Alp", 67, "Vir", 13.419883, -11.161322, 76.5697, -42.50, -31.73, 1.0, 0.98, -0.235, "B1V", "Alp", 1.04, 0.95),
    ("Hadar", 68702, 122451, 5267, "", "Bet", None, "Cen", 14.063729, -60.373039, 120.1923, -33.96, -25.06, 5.9, 0.61, -0.231, "B1III", "", None, None),
    ("Arcturus", 69673, 124897, 5340, "Gl 541", "Alp", 16, "Boo", 14.261030, 19.182410, 11.2575, -1093.45, -1999.40, -5.2, -0.05, 1.239, "K2IIIp", "", None, None),
    ("Proxima Centauri", 70890, None, None, "Gl 551", "", None, "Cen", 14.495985, -62.679485, 1.2948, -3775.75, 765.54, -22.4, 11.01, 1.807, "M5Ve", "V645", 12.05, 11.01),
    ("", 71681, 128621, 5460, "Gl 559B", "Alp-2", None, "Cen", 14.660140, -60.837607, 1.3475, -3600.35, 952.11, -20.7, 1.35, 0.900, "K1V", "", None, None),
    ("Rigil Kentaurus", 71683, 128620, 5459, "Gl 559A", "Alp-1", None, "Cen", 14.660765, -60.833976, 1.3475, -3678.19, 481.84, -25.0, -0.01, 0.710, "G2V", "", None, None),
    ("Antares", 80763, 148478, 6134, "", "Alp", 21, "Sco", 16.490128, -26.432002, 169.4915, -10.16, -23.21, -3.4, 1.06, 1.865, "M1.5Iab", "Alp", 1.16, 0.88),
    ("Shaula", 85927, 158926, 6527, "", "Lam", 35, "Sco", 17.560145, -37.103821, 215.0538, -8.90, -29.95, -3.0, 1.62, -0.231, "B2IV", "Lam", 1.64, 1.59),
    ("Barnard's Star", 87937, None, None, "Gl 699", "", None, "Oph", 17.963472, 4.693391, 1.8238, -797.84, 10326.93, -110.6, 9.54, 1.570, "sdM4", "V2500", 9.55, 9.53),
    ("Vega", 91262, 172167, 7001, "Gl 721", "Alp", 3, "Lyr", 18.615649, 38.783692, 7.6787, 201.02, 287.46, -13.9, 0.03, -0.001, "A0Vvar", "Alp", 0.07, 0.02),
    ("Altair", 97649, 187642, 7557, "Gl 768", "Alp", 53, "Aql", 19.846388, 8.868322, 5.1295, 536.82, 385.54, -26.1, 0.76, 0.221, "A7IV-V", "", None, None),
    ("Deneb", 102098, 197345, 7924, "", "Alp", 50, "Cyg", 20.690532, 45.280338, 432.9004, 1.56, 1.55, -4.5, 1.25, 0.092, "A2Ia", "Alp", 1.29, 1.21),
    ("", 104214, 201091, 8085, "Gl 820A", "", 61, "Cyg", 21.115606, 38.749420, 3.4868, 4107.40, 3143.72, -65.7, 5.20, 1.069, "K5V", "V1803", 5.23, 5.17),
    ("Fomalhaut", 113368, 216956, 8728, "Gl 881", "Alp", 24, "PsA", 22.960838, -29.622236, 7.6864, 329.22, -164.22, 6.5, 1.17, 0.145, "A3V", "", None, None),
    ("", None, None, None, "Gl 406", "", None, "Leo", 10.940520, 7.014662, 2.3862, -3842.00, -2725.00, 19.0, 13.44, 2.030, "M6V", "CN", 13.58, 13.39),
]

KM_S_TO_PC_YR = 1.0227121650537077e-6
MAS_TO_RAD = math.pi / (180.0 * 3600.0 * 1000.0)


def fixed(v, d):
    if abs(v) < 0.5 * 10 ** -d:
        v = 0.0
    return f"{v:.{d}f}"


def opt(v):
    return "" if v is None else str(v)


def row(i, s):
    (proper, hip, hd, hr, gl, bayer, flam, con, ra_h, dec_d, dist, pmra, pmdec, rv, mag, ci, spect,
     var, var_min, var_max) = s
    ra = ra_h * math.pi / 12.0
    dec = dec_d * math.pi / 180.0
    cd, sd, cr, sr = math.cos(dec), math.sin(dec), math.cos(ra), math.sin(ra)
    x, y, z = dist * cd * cr, dist * cd * sr, dist * sd
    pmrarad, pmdecrad = pmra * MAS_TO_RAD, pmdec * MAS_TO_RAD
    rvp = rv * KM_S_TO_PC_YR
    vx = rvp * cd * cr - dist * pmrarad * sr - dist * pmdecrad * sd * cr
    vy = rvp * cd * sr + dist * pmrarad * cr - dist * pmdecrad * sd * sr
    vz = rvp * sd + dist * pmdecrad * cd
    absmag = mag - 5.0 * math.log10(dist / 10.0)
    lum = 10 ** (0.4 * (4.85 - absmag))
    bf = (str(flam) if flam else "") + (bayer.replace("-", "") if bayer else "")
    if bf:
        bf += " " + con
    comp, primary, base = 1, i, ""
    cells = [str(i), opt(hip), opt(hd), opt(hr), gl, bf, proper, fixed(ra_h, 6), fixed(dec_d, 6), fixed(dist, 4),
             fixed(pmra, 2), fixed(pmdec, 2), fixed(rv, 1), fixed(mag, 3), fixed(absmag, 3), spect, fixed(ci, 3),
             fixed(x, 6), fixed(y, 6), fixed(z, 6), fixed(vx, 8), fixed(vy, 8), fixed(vz, 8), fixed(ra, 8),
             fixed(dec, 8), fixed(pmrarad, 10), fixed(pmdecrad, 10), bayer, opt(flam), con, str(comp),
             str(primary), base, fixed(lum, 6), var, "" if var_min is None else fixed(var_min, 3),
             "" if var_max is None else fixed(var_max, 3)]
    assert len(cells) == 37
    return ",".join(cells)


def main():
    lines = [HEADER, SUN] + [row(i + 1, s) for i, s in enumerate(STARS)]
    with open("hygdata.csv", "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
