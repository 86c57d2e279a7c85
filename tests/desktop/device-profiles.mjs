// Profiles on this computer in the desktop window: with no identity service
// and no account gateway configured, the sign-in card offers only "This
// device"; a profile made there signs in through the gateway inside the
// program (the window's own bridge, no port), and is there again after the
// program restarts with the same data folder.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { launchApp } from './app.mjs';
import { drawnScreenshot } from './screenshot.mjs';

const SCREENSHOTS = process.env.VOXWELL_DEVICE_SIGN_IN_SCREENSHOTS || '/tmp/voxwell-desktop-device-sign-in';
const WAIT_MS = 30_000;

let app;

before(async () => {
  app = await launchApp({});
});

after(async () => {
  await app?.close();
});

async function waitFor(condition, what) {
  const deadline = Date.now() + WAIT_MS;
  while (!(await app.session.run(`return Boolean(${condition});`))) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// After the page has drawn what it changed last.
async function screenshot(name) {
  const file = `${SCREENSHOTS}-${name}.png`;
  assert.ok(await drawnScreenshot(app.session, file) > 1, `screenshot ${file} looks blank`);
}

const visibleTabs = () => app.session.run(
  "return [...document.querySelectorAll('#auth-tabs .auth-tab')].filter((tab) => !tab.hidden).map((tab) => tab.textContent);");

test('the sign-in card offers only this computer\'s profiles, and a new one signs in', async () => {
  await waitFor("window.state && state.currentView === 'auth' && !document.getElementById('device-profiles-empty').hidden",
    'the empty list of profiles');
  assert.deepEqual(await visibleTabs(), ['This device']);
  await screenshot('empty');

  await app.session.type(await app.session.find('#device-profile-name'), 'Meera Iyer');
  await app.session.click(await app.session.find('#device-profile-submit'));
  await waitFor("state.authReady && state.currentView === 'home'", 'home after making the profile');
  assert.equal(await app.session.run('return state.user.login_uid;'), 'MEERAIYER');
});

test('after a restart the profile is listed and signs in again', async () => {
  await app.restart();
  await waitFor("document.querySelector('#device-profile-list .device-profile')", 'the list of profiles');
  assert.match(await app.session.run("return document.getElementById('device-profile-list').textContent;"), /Meera Iyer/);
  await screenshot('list');
  await app.session.click(await app.session.find('#device-profile-list .device-profile'));
  await waitFor("state.authReady && state.currentView === 'home'", 'home after picking the profile');
});
