// Runs the real program as `voxwell serve` for a test.

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const repositoryRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

export const buildDirectory = process.env.VOXWELL_BUILD_DIR ?? path.join(repositoryRoot, 'build');
export const voxwellProgram = path.join(buildDirectory, 'voxwell');
export const fixedTextModel = path.join(buildDirectory, 'test-models', 'fixed_text.bin');
export const webRoot = path.join(repositoryRoot, 'web');

const startAddressPattern = /^http:\/\/127\.0\.0\.1:\d+\//;

function waitForStartAddress(child, exited, stderr) {
  return new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).on('line', (line) => {
      if (startAddressPattern.test(line)) resolve(line);
    });
    child.once('error', reject);
    exited.then(([code, signal]) => {
      reject(new Error(`voxwell serve ended (${code ?? signal}) before printing its address:\n${stderr.join('')}`));
    });
  });
}

// Starts `voxwell serve --port 0` with `env` added to this process's
// environment and its log in a fresh folder (stateDirectory); resolves once
// the program has printed its start address.
export async function startHost(env = {}) {
  const stateDirectory = await mkdtemp(path.join(tmpdir(), 'voxwell-e2e-state-'));
  const child = spawn(voxwellProgram, ['serve', '--port', '0'], {
    env: { ...process.env, XDG_STATE_HOME: stateDirectory, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const exited = once(child, 'exit');
  const stderr = [];
  child.stderr.setEncoding('utf8').on('data', (text) => stderr.push(text));
  const address = await waitForStartAddress(child, exited, stderr);
  const url = new URL(address);
  return {
    address,
    url,
    port: Number(url.port),
    pid: child.pid,
    stateDirectory,
    // Resolves with the exit code (or the signal that ended the program).
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      const [code, signal] = await exited;
      await rm(stateDirectory, { recursive: true, force: true });
      return code ?? signal;
    },
  };
}
