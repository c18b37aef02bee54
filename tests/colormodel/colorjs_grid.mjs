// Writes reference values made with colorjs.io for ColorScienceOracleTest.
// Usage: node colorjs_grid.mjs NODE_MODULES_FOLDER
//
// Lines:
//   colour HEX  labD50 L a b  oklab L a b  oklch L C H  xyz X Y Z  wcagY
//   pair TEXT BACKGROUND  apcaLc  wcagRatio  deltaE2000(of their D50 Lab)
//   map L C H  HEX   an OKLCH colour, CSS Color 4 gamut-mapped into sRGB
import { createRequire } from "module";

const require = createRequire(process.argv[2].replace(/\/?$/, "/"));
const colorjs = require("colorjs.io");
const Color = colorjs.default ?? colorjs;

const steps = [0, 1, 17, 51, 85, 119, 128, 153, 187, 221, 254, 255];
const hex = (r, g, b) => [r, g, b].map((v) => v.toString(16).padStart(2, "0")).join("");
const out = [];
const colours = [];
for (const r of steps)
  for (const g of steps)
    for (const b of steps) colours.push(hex(r, g, b));

for (const h of colours) {
  const c = new Color("#" + h);
  const lab = c.to("lab").coords;
  const oklab = c.to("oklab").coords;
  const oklch = c.to("oklch").coords.map((v) => (Number.isNaN(v) || v === null ? 0 : v));
  const xyz = c.to("xyz-d65").coords;
  out.push(["colour", h, ...lab, ...oklab, ...oklch, ...xyz, c.luminance].join(" "));
}
// Pairs: every 13th colour against every 17th, so the list stays short.
for (let i = 0; i < colours.length; i += 13)
  for (let j = 3; j < colours.length; j += 17) {
    const text = new Color("#" + colours[i]), bg = new Color("#" + colours[j]);
    out.push(["pair", colours[i], colours[j], Color.contrast(bg, text, "APCA"), Color.contrast(text, bg, "WCAG21"),
      text.deltaE(bg, "2000")].join(" "));
  }
for (let l = 0.05; l < 1; l += 0.1)
  for (let c = 0.05; c <= 0.4; c += 0.07)
    for (let h = 0; h < 360; h += 30) {
      const mapped = new Color("oklch", [l, c, h]).to("srgb").toGamut({ method: "css" });
      const bytes = mapped.coords.map((v) => Math.round(Math.min(1, Math.max(0, v)) * 255));
      out.push(["map", l, c, h, hex(...bytes)].join(" "));
    }
process.stdout.write(out.join("\n") + "\n");
