// Debian's Chromium driven headless through playwright-core, one fresh profile
// per launch.

import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const chromiumFlags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// `extraFlags` add to the fixed set (fake media devices, for one);
// `contextOptions` are Playwright's (a phone's viewport, touch, user agent).
export async function launchChromium(extraFlags = [], contextOptions = {}) {
  const profile = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.VOXWELL_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [...chromiumFlags, ...extraFlags],
    ...contextOptions,
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Calls the page's bridge and reports how the promise settled, so a rejection
// can be inspected from the test (an Error does not cross into Node intact).
export function invokeInPage(page, command, args) {
  return page.evaluate(async ([name, value]) => {
    try {
      return { resolved: true, value: await window.__VOXWELL_BRIDGE__.invoke(name, value) };
    } catch (error) {
      return { resolved: false, isError: error instanceof Error, message: String(error && error.message) };
    }
  }, [command, args]);
}
