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

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
};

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
  await page.waitFor("window.demo3 && ['captured', 'failed'].includes(demo3.phase)", 180000,
                    'the offline show');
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
        pageTrace === nativeTrace ? `${presents} frames in ${seconds.toFixed(1)} s`
                                  : firstDifference(nativeTrace, pageTrace));
  check('the offline music equals the capture\'s, sample for sample', pageWav === nativeWav,
        `SHA-256 ${nativeWav} native, ${pageWav} page`);
}

// The picture as drawn on the canvas: border colour at the sides, the picture 4:3 between them.
const kCanvasSummary = `(() => {
  const canvas = document.getElementById('picture');
  const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const at = (x, y) => Array.from(pixels.subarray((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 3))
                           .join(',');
  const colours = new Set();
  for (let y = 0; y < canvas.height; y += 7) {
    for (let x = 110; x < canvas.width - 110; x += 7) colours.add(at(x, y));
  }
  return {width: canvas.width, height: canvas.height, leftBar: at(50, 300), rightBar: at(950, 300),
          pictureColours: colours.size, border: demo3.border.join(',')};
})()`;

// At 1800x1200 the picture is 1600x1200 from x = 100: each of the frame's pixels a block of 5x6. Answers
// how many blocks are not of one colour, and each block's colour as 0xRRGGBB.
const kBlocks = `(() => {
  const pixels = document.getElementById('picture').getContext('2d').getImageData(100, 0, 1600, 1200).data;
  const colour = (x, y) => {
    const at = (y * 1600 + x) * 4;
    return (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
  };
  const uniform = (bx, by) => {
    for (let y = 0; y < 6; ++y) {
      for (let x = 0; x < 5; ++x) if (colour(bx * 5 + x, by * 6 + y) !== colour(bx * 5, by * 6)) return false;
    }
    return true;
  };
  let mixed = 0;
  const blocks = [];
  for (let by = 0; by < 200; ++by) {
    for (let bx = 0; bx < 320; ++bx) {
      if (!uniform(bx, by)) ++mixed;
      blocks.push(colour(bx * 5, by * 6));
    }
  }
  return {mixed: mixed, blocks: blocks};
})()`;

// The mean brightness (0..255) of a few rows across the canvas, and whether it is shown at all.
const kBrightness = `(() => {
  const canvas = document.getElementById('picture');
  if (!document.getElementById('screen').classList.contains('graphics')) return {graphics: false};
  let sum = 0;
  let count = 0;
  for (let row = 1; row < 16; ++row) {
    const y = Math.floor(canvas.height * row / 16);
    const line = canvas.getContext('2d').getImageData(0, y, canvas.width, 1).data;
    for (let i = 0; i < line.length; i += 4) sum += line[i] + line[i + 1] + line[i + 2];
    count += line.length / 4 * 3;
  }
  return {graphics: true, brightness: sum / count, peak: demo3.audio.lastPeak};
})()`;

// The colours a palette dump (768 components of 0..63) shows on an 8-bit display.
function paletteColours(file) {
  const palette = fs.readFileSync(file);
  const eight = (component) => Math.floor((component * 255 + 31) / 63);
  const colours = new Set();
  for (let i = 0; i < 768; i += 3) {
    colours.add((eight(palette[i]) << 16) | (eight(palette[i + 1]) << 8) | eight(palette[i + 2]));
  }
  return colours;
}

// The capture's palette at the first frame of order position 1 for the seed.
function nativePaletteAtPosition1(seed) {
  const tracePath = path.join(outDir, `native-trace-${seed}.txt`);
  capture(['--seed', String(seed), '--frames', '2000', '--trace', tracePath]);
  const lines = fs.readFileSync(tracePath, 'utf8').split('\n');
  const poll = lines.findIndex((line) => /^poll 1 /.test(line));
  const frame = lines.slice(0, poll).filter((line) => line.startsWith('present ')).length + 1;
  capture(['--seed', String(seed), '--frames', String(frame), '--dump-frame', String(frame),
           '--dump-dir', outDir]);
  return paletteColours(path.join(outDir, `frame-${frame}.pal`));
}

// Loads the page, makes the setup form's choices (field name to value) and presses its start button.
async function startShow(browser, base, seed, width, height, choices = {}) {
  const page = await browser.newPage(width, height);
  await page.goto(`${base}/index.html?seed=${seed}`);
  await page.waitFor("window.demo3 && demo3.phase === 'ready'", 60000, 'the page to load');
  await page.evaluate(`(() => {
    const form = document.getElementById('setup');
    for (const [name, value] of Object.entries(${JSON.stringify(choices)})) form.elements[name].value = value;
  })()`);
  await page.click('#start');
  await page.waitFor('demo3.startDelayMs !== null', 10000, 'the first picture');
  return page;
}

// Polls the canvas from an ending until the show has ended; answers what each poll saw while the
// picture was shown.
async function watchEnding(page) {
  const seen = [];
  for (;;) {
    const [sample, phase] = await Promise.all([page.evaluate(kBrightness), page.evaluate('demo3.phase')]);
    if (sample.graphics) seen.push({...sample, time: Date.now()});
    if (phase === 'ended' || phase === 'failed') return seen;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// The exit path's two fades as the page showed them: the music falls away while the picture stays,
// then the picture darkens to black in steps, each of the 63 drawn in a retrace of its own (with the
// frame the key came during, 64 pictures).
function fadesSeen(seen, drawn) {
  if (seen.length < 2) return {ok: false, detail: 'the picture was not seen after the key'};
  const start = seen[0].time;
  const end = seen[seen.length - 1].time;
  const peakWithin = (from, to) =>
    Math.max(0, ...seen.filter((s) => s.time >= from && s.time <= to).map((s) => s.peak));
  const loud = peakWithin(start, start + 400);
  const quiet = peakWithin(end - 400, end);
  let tail = seen.length - 1;
  while (tail > 0 && seen[tail - 1].brightness >= seen[tail].brightness) --tail;
  const levels = new Set(seen.slice(tail).map((s) => s.brightness.toFixed(2))).size;
  const from = seen[tail].brightness;
  const to = seen[seen.length - 1].brightness;
  // The polls may miss the fade's last, black steps.
  return {ok: loud > 4 * quiet && levels >= 5 && to < from / 8 && drawn >= 64,
          detail: `music peak ${loud.toFixed(3)} then ${quiet.toFixed(3)}; picture darkening through ` +
                  `${levels} levels from ${from.toFixed(2)} to ${to.toFixed(2)}, ${drawn} pictures drawn`};
}

function shutdownChecked(how, ended, native) {
  check(`${how} ends the show with its shutdown lines`,
        ended.status === 0 && JSON.stringify(ended.lines) === JSON.stringify(native),
        `status ${ended.status}, last line "${ended.lines[ended.lines.length - 1]}"`);
}

async function realtimeShow(browser, base) {
  const seed = 7;
  const palette = nativePaletteAtPosition1(seed);
  const page = await startShow(browser, base, seed, 1800, 1200);
  const delay = await page.evaluate('demo3.startDelayMs');
  check('the show starts after the click', true, `first picture ${delay.toFixed(0)} ms after it`);

  // The plasma under the first title: a known scene once position 1 is playing, in the capture's palette.
  await page.waitFor('demo3.status && demo3.status.position >= 1', 30000, 'position 1');
  const first = await page.evaluate('demo3.status');
  await page.screenshot(path.join(outDir, 'plasma.png'));
  const {mixed, blocks} = await page.evaluate(kBlocks);
  const foreign = blocks.filter((colour) => !palette.has(colour)).length;
  const shades = new Set(blocks).size;
  check('the plasma scene: every pixel a crisp 5x6 block in a colour of the capture\'s palette',
        mixed === 0 && foreign === 0 && shades > 40,
        `${mixed} blocks of mixed colour, ${foreign} outside the palette, ${shades} colours`);

  await page.send('Emulation.setDeviceMetricsOverride',
                  {width: 1000, height: 600, deviceScaleFactor: 1, mobile: false});
  await page.waitFor("document.getElementById('picture').width === 1000", 5000,
                     'the canvas to follow the page');
  const canvas = await page.evaluate(kCanvasSummary);
  check('resized, the picture is 4:3 between bars of palette entry 0',
        canvas.leftBar === canvas.border && canvas.rightBar === canvas.border && canvas.pictureColours > 40,
        JSON.stringify(canvas));

  // Keys that are no key press for the show, as on the desktop; Alt+Enter twice, to full screen and back.
  const press = async (key, code, modifiers = 0) => {
    await page.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key, code, modifiers});
    await page.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code, modifiers});
  };
  const kAlt = 1;
  const fullScreen = "document.fullscreenElement === document.getElementById('screen')";
  await press('Shift', 'ShiftLeft');
  await press('CapsLock', 'CapsLock');
  await press('F11', 'F11');
  await press('Enter', 'Enter', kAlt);
  const wentFull = await page.waitFor(fullScreen, 2000, 'full screen').catch(() => false);
  await press('Enter', 'Enter', kAlt);
  const cameBack = await page.waitFor(`!(${fullScreen})`, 2000, 'the page again').catch(() => false);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  check('Alt+Enter switches to full screen and back; it, Shift, Caps Lock and F11 leave the show playing',
        wentFull && cameBack && await page.evaluate('demo3.phase') === 'playing');
  const later = await page.evaluate('demo3.status');
  const audio = await page.evaluate('demo3.audio');
  const advanced = later.position * 1000 + later.row > first.position * 1000 + first.row;
  check('sound plays and the status advances', advanced && audio.audibleBuffers > 10 && audio.peak > 0.01,
        `${JSON.stringify(first)} then ${JSON.stringify(later)}, audio ${JSON.stringify(audio)}`);

  const before = await page.evaluate('demo3.pictures');
  await page.pressKey('x', 'KeyX');
  const seen = await watchEnding(page);
  const fades = fadesSeen(seen, await page.evaluate('demo3.pictures') - before);
  await page.screenshot(path.join(outDir, 'shutdown.png'));
  check('after the key, the music and then the picture fade out', fades.ok, fades.detail);
  // The same start-up and shutdown lines as the desktop's when a key ends the show.
  const native = capture(['--seed', String(seed), '--frames', '10']).trimEnd().split('\n');
  shutdownChecked('a key', await page.evaluate('({status: demo3.exitStatus, lines: demo3.lines})'), native);
}

// Also the setup form's other choices: the music at 22050 Hz in mono, without interpolation.
async function clickEndsShow(browser, base) {
  const seed = 8;
  const page = await startShow(browser, base, seed, 800, 600, {rate: '22050', channels: '1', quality: '1'});
  await page.waitFor('demo3.audio.audibleBuffers > 0', 10000, 'the first sound');
  const audio = await page.evaluate('demo3.audio');
  check('the form\'s choices reach the sound', audio.sampleRate === 22050 && audio.channels === 1,
        JSON.stringify(audio));
  await page.click('#picture');
  await page.waitFor("['ended', 'failed'].includes(demo3.phase)", 30000, 'the show to end after the click');
  const native = capture(['--seed', String(seed), '--frames', '10']).trimEnd().split('\n');
  shutdownChecked('a click', await page.evaluate('({status: demo3.exitStatus, lines: demo3.lines})'), native);
}

// What the page itself weighs, besides the show's module and pictures.
function pageWeight() {
  const own = fs.readdirSync(siteDir).filter((name) => !/\.(it|pcx)$/i.test(name));
  const bytes = own.reduce((sum, name) => sum + fs.statSync(path.join(siteDir, name)).size, 0);
  check('the page weighs under 1 MB besides the show\'s files', bytes < 1000000,
        `${bytes} bytes in ${own.join(', ')}`);
}

(async () => {
  if (!fs.existsSync(kChromium)) {
    console.log(`SKIP: no browser at ${kChromium} (install-deps.sh --test installs Chromium; or set CHROMIUM)`);
    process.exit(77);
  }
  fs.mkdirSync(outDir, {recursive: true});
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = Browser.launch(kChromium);
  try {
    pageWeight();
    await offlineTrace(browser, base);
    await realtimeShow(browser, base);
    await clickEndsShow(browser, base);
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
