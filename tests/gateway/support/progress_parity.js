// Runs the UI's own progress store over the cases in argv[2] and writes the
// normalised and merged snapshots to argv[3], for comparison with the server.
'use strict';
const fs = require('fs');
const vm = require('vm');
const path = require('path');

const context = {};
vm.createContext(context);
const source = path.join(__dirname, '..', '..', '..', 'web', 'app', 'progress.js');
vm.runInContext(fs.readFileSync(source, 'utf8'), context, { filename: source });

const cases = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const results = cases.map((c) => ({
  normalized: context.normalizeProgressSnapshot(c.base),
  merged: context.mergeProgressSnapshots(c.base, c.incoming),
}));
fs.writeFileSync(process.argv[3], JSON.stringify(results));
