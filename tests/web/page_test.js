// The web page in headless Chromium, served on 127.0.0.1: its offline trace and music against the
// native capture's, the picture on the canvas, the sound, and the key that ends the show.
// Usage: node page_test.js SITE_DIR RUN_DIR OUT_DIR (RUN_DIR holds demo3-capture and the show's files).
'use strict';

const {execFileSync} = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const {Browser} = require('./devtools.js');

const [siteDir, runDir, outDir] = process.argv.slice(2).map((argument) => path.resolve(argument));
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};

// Serves the files of the site directory itself, nothing above or below it.
function serve(directory) {
  directory = path.resolve(directory);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\//, '');
    const file = path.join(directory, name || 'index.html');
    if (path.dirname(file) !== directory || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function capture(args) {
  return execFileSync(path.join(runDir, 'demo3-capture'), args, {cwd: runDir, encoding: 'utf8'});
}

function firstDifference(a, b) {
  const left = a.split('\n');
  const right = b.split('\n');
  for (let i = 0; i < Math.max(left.length, right.length); ++i) {
    if (left[i] !== right[i]) return `line ${i + 1}: native "${left[i]}", page "${right[i]}"`;
  }
  return 'none';
}

const checks = [];
function check(name, ok, detail) {
  checks.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// The whole show on the capture's virtual clock, in the page and natively.
async function offlineTrace(browser, base) {
  const seed = 4242;
  const page = await browser.newPage(800, 600);
  const started = Date.now();
  await page.goto(`${base}/index.html?offline=1&seed=${seed}&wav=1`);
  await page.waitFor("window.demo3 && ['captured', 'failed'].includes(demo3.phase)", 180000, 'the offline show');
  const pageTrace = await page.evaluate('demo3.trace') || '';
  const seconds = (Date.now() - started) / 1000;
  const pageWav = await page.evaluate('demo3.wavSha256');
  const tracePath = path.join(outDir, 'native-trace.txt');
  const wavPath = path.join(outDir, 'native-music.wav');
  capture(['--seed', String(seed), '--trace', tracePath, '--wav', wavPath]);
  const nativeWav = crypto.createHash('sha256').update(fs.readFileSync(wavPath)).digest('hex');
  fs.rmSync(wavPath);
  const nativeTrace = fs.readFileSync(tracePath, 'utf8');
  fs.writeFileSync(path.join(outDir, 'page-trace.txt'), pageTrace);
  const presents = (nativeTrace.match(/^present /gm) || []).length;
  check('offline trace equals the capture\'s over the whole show', pageTrace === nativeTrace,
        pageTrace === nativeTrace ? `${presents} frames in ${seconds.toFixed(1)} s` : firstDifference(nativeTrace, pageTrace));
  check('the offline music equals the capture\'s, sample for sample', pageWav === nativeWav,
        `SHA-256 ${nativeWav} native, ${pageWav} page`);
}

// The picture as drawn on the canvas: border colour at the sides, the picture 4:3 between them.
const kCanvasSummary = `(() => {
  const canvas = document.getElementById('picture');
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const at = (x, y) => Array.from(pixels.subarray((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 3)).join(',');
  const colours = new Set();
  for (let y = 0; y < canvas.height; y += 7) for (let x = 110; x < canvas.width - 110; x += 7) colours.add(at(x, y));
  return {width: canvas.width, height: canvas.height, leftBar: at(50, 300), rightBar: at(950, 300),
          pictureColours: colours.size, border: demo3.border.join(',')};
})()`;

async function realtimeShow(browser, base) {
  const seed = 7;
  const page = await browser.newPage(1000, 600);
  await page.goto(`${base}/index.html?seed=${seed}`);
  await page.waitFor("window.demo3 && demo3.phase === 'ready'", 60000, 'the page to load');
  await page.click('#start');
  await page.waitFor('demo3.startDelayMs !== null', 10000, 'the first picture');
  const delay = await page.evaluate('demo3.startDelayMs');
  check('the show starts after the click', true, `first picture ${delay.toFixed(0)} ms after it`);

  // The plasma under the first title: a known scene once position 1 is playing.
  await page.waitFor('demo3.status && demo3.status.position >= 1', 30000, 'position 1');
  const first = await page.evaluate('demo3.status');
  await page.screenshot(path.join(outDir, 'plasma.png'));
  const canvas = await page.evaluate(kCanvasSummary);
  check('the picture is 4:3 between bars of palette entry 0',
        canvas.leftBar === canvas.border && canvas.rightBar === canvas.border && canvas.pictureColours > 40,
        JSON.stringify(canvas));

  await new Promise((resolve) => setTimeout(resolve, 1000));
  const later = await page.evaluate('demo3.status');
  const audio = await page.evaluate('demo3.audio');
  const advanced = later.position * 1000 + later.row > first.position * 1000 + first.row;
  check('sound plays and the status advances', advanced && audio.audibleBuffers > 10 && audio.peak > 0.01,
        `${JSON.stringify(first)} then ${JSON.stringify(later)}, audio ${JSON.stringify(audio)}`);

  await page.pressKey('x', 'KeyX');
  await page.waitFor("['ended', 'failed'].includes(demo3.phase)", 30000, 'the show to end after the key');
  const ended = await page.evaluate('({status: demo3.exitStatus, lines: demo3.lines})');
  // The same start-up and shutdown lines as the desktop's when a key ends the show.
  const native = capture(['--seed', String(seed), '--frames', '10']).trimEnd().split('\n');
  check('a key ends the show with its shutdown lines',
        ended.status === 0 && JSON.stringify(ended.lines) === JSON.stringify(native),
        `status ${ended.status}, last line "${ended.lines[ended.lines.length - 1]}"`);
}

(async () => {
  fs.mkdirSync(outDir, {recursive: true});
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = Browser.launch(kChromium);
  try {
    await offlineTrace(browser, base);
    await realtimeShow(browser, base);
  } catch (error) {
    check('the page test ran to its end', false, String(error));
  } finally {
    await browser.close();
    server.close();
  }
  const failed = checks.filter((ok) => !ok).length;
  console.log(`web: ${checks.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
