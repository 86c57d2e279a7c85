// The services behind sign-in for browser tests: the identity-service
// emulator (started around the test run by `firebase emulators:exec`, which
// announces it in FIREBASE_AUTH_EMULATOR_HOST), the real account gateway, and
// a runtime configuration file for `voxwell serve` that points at both.

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

import { buildDirectory } from './voxwell_host.mjs';

export const EMULATOR_PROJECT = 'demo-voxwell';
export const emulatorHost = process.env.FIREBASE_AUTH_EMULATOR_HOST ?? '';
export const gatewayProgram = process.env.VOXWELL_GATEWAY ?? path.join(buildDirectory, 'gateway', 'voxwell-gateway');

// Why the full sign-in tests cannot run here, or '' when they can.
export function missingSignInServices() {
  if (!emulatorHost) return 'the identity-service emulator is not running (use scripts/e2e-sign-in.sh)';
  if (!existsSync(gatewayProgram)) return `the account gateway ${gatewayProgram} is not built (set VOXWELL_GATEWAY)`;
  return '';
}

export const emulatorOrigin = () => `http://${emulatorHost}`;

// Identity-service web settings for a page that talks to the emulator at
// `emulatorUrl`; the key and ids are placeholders the emulator accepts.
export function emulatorFirebaseSettings(emulatorUrl) {
  return {
    apiKey: 'demo-api-key',
    authDomain: `${EMULATOR_PROJECT}.firebaseapp.com`,
    projectId: EMULATOR_PROJECT,
    appId: '1:000000000000:web:0000000000000000',
    authEmulatorUrl: emulatorUrl,
  };
}

export async function writeRuntimeConfig(file, config) {
  await writeFile(file, JSON.stringify(config, null, 2));
}

function runToEnd(program, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const output = [];
    child.stdout.on('data', (chunk) => output.push(chunk));
    child.stderr.on('data', (chunk) => output.push(chunk));
    child.on('error', reject);
    child.on('exit', (code) => {
      if (code === 0) resolve(Buffer.concat(output).toString('utf8'));
      else reject(new Error(`${path.basename(program)} ${args.join(' ')} ended with ${code}:\n${Buffer.concat(output)}`));
    });
    child.stdin.end(input ?? '');
  });
}

// Starts the gateway on a free loopback port with a fresh database holding
// one institute and the given institute logins.
export async function startGateway({ allowOrigin, logins = [] }) {
  const folder = await mkdtemp(path.join(tmpdir(), 'voxwell-gateway-'));
  const database = path.join(folder, 'gateway.db');
  const institute = 'Tallgrove Test School';
  await runToEnd(gatewayProgram, ['admin', '--db', database, 'create-institute', institute,
    '--email', 'office@tallgrove.example', '--phone', '+91 20 5555 0100']);
  for (const { loginId, password } of logins) {
    await runToEnd(gatewayProgram, ['admin', '--db', database, 'add-login', '--institute', institute, loginId, '--password-stdin'],
      `${password}\n`);
  }
  const child = spawn(gatewayProgram, ['--db', database, '--listen', '127.0.0.1:0', '--firebase-project', EMULATOR_PROJECT,
    '--firebase-emulator', '--allow-origin', allowOrigin], { stdio: ['ignore', 'pipe', 'pipe'] });
  const exited = once(child, 'exit');
  const log = [];
  child.stderr.setEncoding('utf8').on('data', (text) => log.push(text));
  const url = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      log.push(line + '\n');
      const found = line.match(/listening on (http:\/\/\S+)/);
      if (found) resolve(found[1].endsWith('/') ? found[1] : `${found[1]}/`);
    });
    child.once('error', reject);
    exited.then(([code, signal]) => reject(new Error(`voxwell-gateway ended (${code ?? signal}):\n${log.join('')}`)));
  });
  return {
    url,
    log,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      await exited;
      await rm(folder, { recursive: true, force: true });
    },
  };
}

// ---- the emulator's own REST interface ----

export async function emulatorJson(pathAndQuery, init) {
  const response = await fetch(`${emulatorOrigin()}${pathAndQuery}`, init);
  const text = await response.text();
  if (!response.ok) throw new Error(`emulator ${pathAndQuery}: ${response.status} ${text}`);
  return text ? JSON.parse(text) : {};
}

export async function verificationLinkFor(email) {
  const { oobCodes = [] } = await emulatorJson(`/emulator/v1/projects/${EMULATOR_PROJECT}/oobCodes`);
  const codes = oobCodes.filter((code) => code.email === email && code.requestType === 'VERIFY_EMAIL');
  if (!codes.length) throw new Error(`no verification e-mail was sent to ${email}`);
  return codes.at(-1).oobLink;
}

// Opens the link the learner would click in the verification e-mail.
export async function followVerificationLink(link) {
  const response = await fetch(link);
  if (!response.ok) throw new Error(`verification link answered ${response.status}`);
}

// An account that exists with the identity service but was never verified.
export async function createUnverifiedAccount(email, password) {
  await emulatorJson('/identitytoolkit.googleapis.com/v1/accounts:signUp?key=demo-api-key', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ email, password, returnSecureToken: true }),
  });
}

export async function clearEmulatorAccounts() {
  await emulatorJson(`/emulator/v1/projects/${EMULATOR_PROJECT}/accounts`, { method: 'DELETE' });
}
