// What the browser test and the browser bench share: the real server serving the built site, and the browser
// that plays it.
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

export function options(args) {
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
  };
  return {
    server: option('--server', 'build/release/bin/crankels-server'),
    site: option('--site', 'build/web/site'),
    shots: option('--shots', ''),
    browser: option('--browser', '/usr/bin/chromium'),
  };
}

// Starts `crankels-server serve --web SITE` on a free port with its database in SCRATCH; gives the server and the
// address it printed.
export function startServer(program, site, scratch) {
  return new Promise((resolve, reject) => {
    const server = spawn(
      program,
      ['serve', '--db', join(scratch, 'backend.db'), '--listen', '127.0.0.1:0', '--web', site],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server printed no address: ' + out)), 10000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /the game: (http:\/\/\S+)/.exec(out);
      if (found) {
        clearTimeout(timer);
        resolve({ server, address: found[1] });
      }
    });
    server.stderr.on('data', (chunk) => (out += chunk));
    server.on('exit', (code) => reject(new Error(`the server ended (${code}): ${out}`)));
  });
}

// Headless Chromium with WebGL 2 drawn in software, as on a machine without a GPU.
export const launch = (program) =>
  chromium.launch({
    executablePath: program,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });

// The phone the page is played on: 800 x 360 CSS pixels held sideways, at twice the density, by touch.
export const phone = { viewport: { width: 800, height: 360 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
