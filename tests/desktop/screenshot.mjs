// The window's picture, once it is drawn. WebKitGTK's snapshot can trail the
// page: right after a view changes it may come back as one flat colour, so a
// blank picture is taken again for a few seconds before it counts as blank.
import { writeFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

import { decodePng, luminanceSpread } from './png.mjs';

const REDRAW_WAIT_MS = 10_000;

// Writes the picture to `file` and gives its luminance spread (0 for one flat
// colour); stops early once the spread exceeds `enough`.
export async function drawnScreenshot(session, file, enough = 1) {
  const deadline = Date.now() + REDRAW_WAIT_MS;
  for (;;) {
    await session.settle('new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)))');
    const png = await session.screenshot();
    const spread = luminanceSpread(decodePng(png));
    if (spread > enough || Date.now() > deadline) {
      writeFileSync(file, png);
      return spread;
    }
    await sleep(500);
  }
}
