// Measures the 200-visitor battle in Debian's Chromium, headless, on the phone of the browser test: the page's
// bench mode (the address with "?bench=battle") plays the battle that bench_battle plays natively and gives its
// figures, printed here as "name value unit" lines. Any page error fails it.
//
//   node tests/web/bench.mjs --server build/release/bin/crankels-server --site build/web/site
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, options, phone, startServer } from './server.mjs';

const given = options(process.argv.slice(2));
const scratch = mkdtempSync(join(tmpdir(), 'crankels-web-bench-'));
const problems = [];
let server = null;
let browser = null;
let result = null;
try {
  const running = await startServer(given.server, given.site, scratch);
  server = running.server;
  browser = await launch(given.browser);
  const page = await (await browser.newContext(phone)).newPage();
  page.on('crash', () => problems.push('the page crashed'));
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  await page.goto(running.address + '?bench=battle');
  await page.waitForFunction(() => document.body.dataset.bench === 'done' || document.body.dataset.state === 'failed',
                             null, { timeout: 300000 });
  result = await page.evaluate(() => Module.crankelsBench || { lines: '', error: document.body.dataset.state });
} catch (error) {
  problems.push(error && error.stack ? error.stack : String(error));
} finally {
  if (browser) await browser.close();
  if (server) server.kill('SIGTERM');
  rmSync(scratch, { recursive: true, force: true });
}
if (result && result.error) problems.push(`the battle was not measured: ${result.error}`);
if (result && !result.error) process.stdout.write(result.lines);
for (const problem of problems) console.error('bench.mjs: ' + problem);
process.exit(problems.length === 0 && result ? 0 : 1);
