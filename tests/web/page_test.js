// The web page in headless Chromium, served on 127.0.0.1 as any static server would: its offline run's
// files against the native capture's, the picture on the canvas, the sound, the keys, clicks and taps,
// playing again, loading on a slow link, opened as a file, small and touch screens, and a second visit
// with the network off.
// Usage: node page_test.js SITE_DIR RUN_DIR OUT_DIR (RUN_DIR holds demo3-capture and the show's files).
'use strict';

const {execFileSync, spawnSync} = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const {Browser} = require('./devtools.js');
const {serve} = require('./site_server.js');

const [siteDir, runDir, outDir] = process.argv.slice(2).map((argument) => path.resolve(argument));
const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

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

function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

// The whole show on the capture's virtual clock, made in the page's offline form and natively: the
// downloads' bytes and the SHA-256 the page shows beside them.
async function offlineFiles(browser, base) {
  const seed = 4242;
  const page = await browser.newPage(800, 600);
  await page.goto(`${base}/index.html?offline=1`);
  await page.waitFor("window.demo3 && ['ready', 'failed'].includes(demo3.phase)", 60000, 'the offline form');
  await page.evaluate(`(() => {
    const form = document.getElementById('offline');
    form.elements.seed.value = '${seed}';
    form.elements.wav.checked = true;
  })()`);
  const started = Date.now();
  await page.click('#make');
  const barMoved = await page.waitFor("document.querySelector('#offline progress').value > 0.05 && " +
                                      "document.querySelector('#offline progress').value < 0.95", 120000,
                                      'the progress bar').catch(() => false);
  await page.waitFor('demo3.offline && demo3.offline.status !== null', 240000, 'the offline show');
  const seconds = (Date.now() - started) / 1000;
  const made = await page.evaluate(`Promise.all(demo3.offline.files.map(async (file) => {
    const bytes = new Uint8Array(await (await fetch(file.url)).arrayBuffer());
    const shown = [...document.querySelectorAll('#offline .results li')]
                    .find((item) => item.querySelector('a').download === file.name);
    const text = bytes.length < 20000000 ? new TextDecoder().decode(bytes) : '';
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return {name: file.name, sha256: file.sha256, shown: shown ? shown.textContent : '', text: text,
            hashed: Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('')};
  }))`);
  const tracePath = path.join(outDir, 'native-trace.txt');
  const wavPath = path.join(outDir, 'native-music.wav');
  capture(['--seed', String(seed), '--trace', tracePath, '--wav', wavPath]);
  const nativeTrace = fs.readFileSync(tracePath, 'utf8');
  const native = {trace: sha256(fs.readFileSync(tracePath)), music: sha256(fs.readFileSync(wavPath))};
  fs.rmSync(wavPath);
  const presents = (nativeTrace.match(/^present /gm) || []).length;
  for (const kind of ['trace', 'music']) {
    const file = made.find((f) => f.name === `demo3-seed-${seed}-${kind}.${kind === 'trace' ? 'txt' : 'wav'}`);
    const ok = file !== undefined && file.hashed === native[kind] && file.sha256 === native[kind] &&
               file.shown.includes(native[kind]);
    let detail = `SHA-256 ${native[kind]} native, ${file ? file.hashed : 'no file'} downloaded`;
    if (kind === 'trace' && file && !ok) {
      fs.writeFileSync(path.join(outDir, 'page-trace.txt'), file.text);
      detail += `, first difference ${firstDifference(nativeTrace, file.text)}`;
    } else if (kind === 'trace') {
      detail += `, ${presents} frames in ${seconds.toFixed(1)} s`;
    }
    check(`the offline form's ${kind} download is the capture's, byte for byte, its SHA-256 shown`, ok, detail);
  }
  check('the offline run shows its progress as a bar', barMoved);
}

// The offline run's address for scripts: with frames (or run=1 for the whole show) it runs as the page
// loads, and window.demo3 has the trace and, with wav=1, the music's SHA-256, the capture's own.
async function offlineAddress(browser, base) {
  const kCases = [{seed: 77, query: 'frames=300&wav=1', frames: 300, wav: true},
                  {seed: 78, query: 'run=1', frames: null, wav: false}];
  for (const {seed, query, frames, wav} of kCases) {
    const page = await browser.newPage(800, 600);
    await page.goto(`${base}/index.html?offline=1&seed=${seed}&${query}`);
    await page.waitFor("window.demo3 && ['captured', 'failed'].includes(demo3.phase)", 240000, `?${query} to run`);
    const made = await page.evaluate('({phase: demo3.phase, status: demo3.exitStatus, trace: demo3.trace, ' +
                                     'wavSha256: demo3.wavSha256})');
    const tracePath = path.join(outDir, 'native-address-trace.txt');
    const wavPath = path.join(outDir, 'native-address-music.wav');
    capture(['--seed', String(seed), ...(frames === null ? [] : ['--frames', String(frames)]), '--trace', tracePath,
             ...(wav ? ['--wav', wavPath] : [])]);
    const nativeTrace = fs.readFileSync(tracePath, 'utf8');
    const nativeWav = wav ? sha256(fs.readFileSync(wavPath)) : null;
    if (wav) fs.rmSync(wavPath);
    const ok = made.phase === 'captured' && made.status === 0 && made.trace === nativeTrace &&
               made.wavSha256 === nativeWav;
    check(`?offline=1&seed=${seed}&${query} runs by itself, window.demo3 has the capture's trace` +
          (wav ? ' and WAV' : ' and no WAV'), ok,
          `phase ${made.phase}, status ${made.status}, trace ${made.trace === nativeTrace ? 'the same' :
            'first difference ' + firstDifference(nativeTrace, made.trace || '')}, WAV SHA-256 ${made.wavSha256} ` +
          `(native ${nativeWav})`);
  }
}

// The picture as the page shows it: the canvas a 4:3 rectangle in the middle, the page's colour around
// it that of palette entry 0. The canvas's pixels come from the painter, which owns it.
const kLayout = `(async () => {
  const box = document.getElementById('picture').getBoundingClientRect();
  const {width, height, pixels} = await demo3.picture();
  const colours = new Set();
  for (let i = 0; i < pixels.length; i += 4 * 97) colours.add(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  return {box: [box.x, box.y, box.width, box.height].map(Math.round), backing: [width, height],
          around: getComputedStyle(document.getElementById('screen')).backgroundColor,
          border: 'rgb(' + demo3.border.join(', ') + ')', pictureColours: colours.size};
})()`;

// At 1800x1200 the picture is 1600x1200: each of the frame's pixels a block of 5x6. Answers how many
// blocks are not of one colour, and each block's colour as 0xRRGGBB.
const kBlocks = `(async () => {
  const {pixels} = await demo3.picture();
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
const kBrightness = `(async () => {
  if (!document.getElementById('screen').classList.contains('graphics')) return {graphics: false};
  const {width, height, pixels} = await demo3.picture();
  let sum = 0;
  let count = 0;
  for (let row = 1; row < 16; ++row) {
    const y = Math.floor(height * row / 16);
    for (let i = y * width * 4; i < (y + 1) * width * 4; i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    count += width * 3;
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
  await page.waitFor('demo3.picture().then((picture) => picture.width === 800)', 5000, 'the canvas to follow the page');
  await new Promise((resolve) => setTimeout(resolve, 200));
  const layout = await page.evaluate(kLayout);
  check('resized, the picture is 4:3 in the middle, the page around it in palette entry 0',
        JSON.stringify(layout.box) === '[100,0,800,600]' && JSON.stringify(layout.backing) === '[800,600]' &&
        layout.around === layout.border && layout.pictureColours > 40, JSON.stringify(layout));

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
  check('sound plays without an underrun and the status advances',
        advanced && audio.audibleReports > 10 && audio.peak > 0.01 && audio.underruns === 0,
        `${JSON.stringify(first)} then ${JSON.stringify(later)}, audio ${JSON.stringify(audio)}`);
  const rates = await page.evaluate(`(async () => {
    const [pictures, paints] = [demo3.pictures, (await demo3.picture()).paints];
    await new Promise((resolve) => setTimeout(resolve, 2000));
    return {pictures: demo3.pictures - pictures, paints: (await demo3.picture()).paints - paints};
  })()`);
  check('of the pictures given, at most one is painted per refresh of the monitor',
        rates.paints <= 2 * 62 && rates.paints > 2 * 30 && rates.pictures >= rates.paints,
        `${rates.pictures / 2} pictures, ${rates.paints / 2} painted a second`);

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
  await page.waitFor('demo3.audio.audibleReports > 0', 10000, 'the first sound');
  const audio = await page.evaluate('demo3.audio');
  check('the form\'s choices reach the sound', audio.sampleRate === 22050 && audio.channels === 1,
        JSON.stringify(audio));
  await page.click('#picture');
  await page.waitFor("['ended', 'failed'].includes(demo3.phase)", 30000, 'the show to end after the click');
  const native = capture(['--seed', String(seed), '--frames', '10']).trimEnd().split('\n');
  shutdownChecked('a click', await page.evaluate('({status: demo3.exitStatus, lines: demo3.lines})'), native);
}

// After the show, Play again starts it over without a reload: twice, each run's status from position 0.
async function playAgain(browser, base) {
  const page = await startShow(browser, base, 9, 800, 600);
  const runs = [];
  for (let run = 1; run <= 3; ++run) {
    if (run > 1) {
      await page.waitFor("!document.getElementById('setup').hidden && " +
                         "document.getElementById('start').textContent === 'Play again'", 10000, 'Play again');
      await page.click('#start');
    }
    await page.waitFor(`demo3.runs === ${run} && demo3.status !== null`, 20000, `run ${run} to poll`);
    const first = await page.evaluate('demo3.status');
    await page.waitFor(`demo3.status.position * 1000 + demo3.status.row > ${first.position * 1000 + first.row}`,
                       20000, `run ${run} to advance`);
    const later = await page.evaluate('demo3.status');
    runs.push(`${first.position}:${first.row} then ${later.position}:${later.row}`);
    const ok = first.position === 0 && first.row <= 2;
    if (!ok) break;
    await page.pressKey('x', 'KeyX');
    await page.waitFor("demo3.phase === 'ended'", 30000, `run ${run} to end`);
  }
  const underruns = await page.evaluate('demo3.audio.underruns');
  check('Play again, twice: each run starts at position 0 and advances, without an underrun',
        runs.length === 3 && runs.every((r) => r.startsWith('0:')) && underruns === 0,
        `${runs.join('; ')}; ${underruns} underruns`);
}

// On a link of 1.6 Mbit/s the progress line shows within half a second, and Start looks disabled until
// the show can start.
async function slowLoading(browser, base) {
  const page = await browser.newPage(1024, 768);
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions',
                  {offline: false, latency: 20, downloadThroughput: 1600000 / 8, uploadThroughput: 1600000 / 8});
  await page.goto(`${base}/index.html`);
  await page.waitFor("window.demo3 && demo3.load.lineShownMs !== null", 10000, 'the progress line');
  const early = await page.evaluate(`({shownMs: demo3.load.lineShownMs,
    text: document.querySelector('#setup .status').textContent,
    disabled: getComputedStyle(document.getElementById('start')).backgroundColor,
    fullScreen: getComputedStyle(document.getElementById('full-screen')).backgroundColor})`);
  await page.waitFor("demo3.phase === 'ready'", 60000, 'the page to load');
  const ready = await page.evaluate(`({readyMs: demo3.load.readyMs,
    enabled: getComputedStyle(document.getElementById('start')).backgroundColor})`);
  check('on a 1.6 Mbit/s link the progress line shows within 0.5 s, Start looking disabled until ready',
        early.shownMs < 500 && /Loading: \d+ of [\d,]+ KB/.test(early.text) && early.disabled !== ready.enabled &&
        ready.enabled === early.fullScreen,
        `"${early.text}" at ${early.shownMs.toFixed(0)} ms, ready at ${ready.readyMs.toFixed(0)} ms; Start ` +
        `${early.disabled} while loading, ${ready.enabled} ready`);
}

// Opened as a file, the page says how to serve its folder.
async function openedAsFile(browser) {
  const page = await browser.newPage(800, 600);
  await page.goto(`file://${siteDir}/index.html`);
  await page.waitFor("window.demo3 && demo3.phase === 'failed'", 10000, 'the message');
  const text = await page.evaluate("document.querySelector('#setup .status').textContent");
  check('opened as a file, the page names the fix', text.includes(`python3 -m http.server --directory '${siteDir}'`) &&
        text.includes('http://127.0.0.1:8000/'), text);
}

// On touch screens from a phone upright to a small one on its side: Start in view and the topmost
// element at its middle, and the full-screen button working from a tap. The site is in a subdirectory.
async function touchScreens(browser, base) {
  for (const [width, height] of [[320, 480], [400, 250]]) {
    const page = await browser.newPage(width, height);
    await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 2, mobile: true});
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await page.goto(`${base}/index.html`);
    await page.waitFor("window.demo3 && demo3.phase === 'ready'", 60000, 'the page to load');
    const reach = await page.evaluate(`(() => {
      const reachable = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        const inside = r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
        return inside && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2).id === id;
      };
      return {start: reachable('start'), fullScreen: reachable('full-screen')};
    })()`);
    const box = await page.evaluate(`(() => { const r = document.getElementById('full-screen').getBoundingClientRect();
                                       return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()`);
    await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [box]});
    await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    const full = await page.waitFor("document.fullscreenElement === document.getElementById('screen')", 3000,
                                    'full screen').catch(() => false);
    check(`at ${width}x${height} on a touch screen Start is in reach and a tap goes full screen`,
          reach.start && reach.fullScreen && full === true, JSON.stringify({...reach, full}));
  }
}

// Once the service worker keeps the page, a second visit plays with the server gone.
async function secondVisitOffline(browser, server, base) {
  const page = await browser.newPage(800, 600);
  await page.goto(`${base}/index.html?seed=3`);
  await page.waitFor("window.demo3 && demo3.serviceWorker === 'ready' && demo3.phase === 'ready'", 60000,
                     'the service worker');
  await new Promise((resolve) => server.close(resolve));
  await page.goto(`${base}/index.html?seed=3`);
  await page.waitFor("window.demo3 && ['ready', 'failed'].includes(demo3.phase)", 30000, 'the page again');
  await page.click('#start');
  const played = await page.waitFor('demo3.status && demo3.status.position * 1000 + demo3.status.row > 4', 20000,
                                    'the show').catch(() => false);
  check('with the server gone, a second visit loads and plays', played === true,
        await page.evaluate("document.querySelector('#setup .status').textContent"));
}

// Served over plain http under a name that is not this machine's (a phone opening a laptop's page on
// the LAN), the page is no secure context: the music plays from a script processor, its status still
// on the audio clock, and the page says what it lacks there.
async function insecureOrigin(port) {
  const browser = Browser.launch(kChromium, {hosts: ['demo3.test']});
  try {
    const page = await browser.newPage(800, 600);
    await page.goto(`http://demo3.test:${port}/index.html?seed=6`);
    await page.waitFor("window.demo3 && ['ready', 'failed'].includes(demo3.phase)", 60000, 'the page to load');
    const before = await page.evaluate(`({secure: isSecureContext, phase: demo3.phase,
      notice: document.querySelector('#setup .notice').hidden ? '' : document.querySelector('#setup .notice').textContent})`);
    await page.click('#start');
    await page.waitFor('demo3.status !== null', 20000, 'the first poll');
    const first = await page.evaluate('demo3.status');
    await page.waitFor(`demo3.status.position * 1000 + demo3.status.row > ${first.position * 1000 + first.row + 8}`,
                       20000, 'the status to advance');
    const later = await page.evaluate('demo3.status');
    const audio = await page.evaluate('demo3.audio');
    const serviceWorker = await page.evaluate('demo3.serviceWorker');
    check('on plain http from another host the music plays from a script processor, the status advancing, ' +
          'and the page says what it lacks there',
          !before.secure && before.phase === 'ready' && /plain http/.test(before.notice) &&
            audio.output === 'script processor' && audio.audibleReports > 10 && audio.underruns === 0 &&
            first.position === 0 && serviceWorker === null,
          `secure ${before.secure}, ${first.position}:${first.row} then ${later.position}:${later.row}, ` +
            `audio ${JSON.stringify(audio)}, service worker ${serviceWorker}, notice "${before.notice}"`);
  } finally {
    await browser.close();
  }
}

// "Save as video" over the whole show: the WebM the page downloads decodes, has the capture's pictures
// in their order, its picture ending with the capture video's within a frame; and how close they are
// to the capture's exact frames, scaled to the video's size as the page scales them (whole pixels, then
// linearly). A picture out of step or in the wrong colours falls far below the floor; the codec's own
// loss stays above it.
async function saveVideo(browser, base) {
  const seed = 5;
  const kFloorDb = 35;
  const page = await browser.newPage(1024, 768);
  const downloads = path.join(outDir, 'downloads');
  fs.rmSync(downloads, {recursive: true, force: true});
  fs.mkdirSync(downloads);
  await browser.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.goto(`${base}/index.html?seed=${seed}`);
  await page.waitFor("window.demo3 && demo3.phase === 'ready'", 60000, 'the page to load');
  await page.click('#save-video');
  const video = await page.waitFor('demo3.video', 900000, 'the video');
  const file = path.join(downloads, video.name);
  const end = Date.now() + 60000;
  while (!(fs.existsSync(file) && fs.statSync(file).size === video.bytes) && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  const exact = path.join(outDir, 'exact.mkv');
  capture(['--seed', String(seed), '--video', exact, '--lossless']);
  // The codec, the pictures and when the last one ends.
  const probe = (input) => {
    const run = spawnSync('ffprobe', ['-v', 'error', '-select_streams', 'v', '-show_entries',
                                      'stream=codec_name:packet=pts_time,duration_time', '-of', 'csv=p=0', input],
                          {encoding: 'utf8', maxBuffer: 64 * 1024 * 1024});
    if (run.status !== 0) return null;
    const lines = run.stdout.trim().split('\n');
    const codec = lines.find((line) => /^[a-z]/.test(line));
    // A packet's duration may be left out (N/A): the next packet's start tells it.
    const packets = lines.filter((line) => /^[\d.]+,/.test(line))
                      .map((line) => line.split(',').map((field) => Number(field) || 0));
    const [start, duration] = packets.reduce((last, packet) => (packet[0] > last[0] ? packet : last), [0, 0]);
    return {codec, frames: packets.length, pictureEnds: Number((start + duration).toFixed(3))};
  };
  const made = fs.existsSync(file) ? probe(file) : null;
  const reference = probe(exact);
  // Frame by frame in their order, in RGB at 1280x960.
  const compared = made === null ? null : spawnSync('ffmpeg', ['-nostats', '-i', file, '-i', exact, '-filter_complex',
    '[0:v]setpts=N,format=rgb24[made];[1:v]setpts=N,scale=1280:1000:flags=neighbor,scale=1280:960:flags=bilinear,' +
    'format=rgb24[exact];[made][exact]psnr', '-f', 'null', '-'],
    {encoding: 'utf8', maxBuffer: 64 * 1024 * 1024});
  fs.rmSync(exact, {force: true});
  const psnr = compared === null ? null : /PSNR r:\S+ g:\S+ b:\S+ average:([\d.]+)/.exec(compared.stderr);
  const kFrameSeconds = 1000 / 70086;
  check(`Save as video: the WebM decodes with the capture's pictures, ending within a frame of its video's, ` +
        `above ${kFloorDb} dB`,
        made !== null && made.codec === 'vp9' && made.frames === reference.frames &&
        Math.abs(made.pictureEnds - reference.pictureEnds) <= kFrameSeconds && psnr !== null &&
        Number(psnr[1]) >= kFloorDb,
        `page ${JSON.stringify(made)}, capture ${JSON.stringify(reference)}, ${psnr ? psnr[0] : 'no PSNR'} ` +
        `(${video.bytes} bytes); made at ${video.speed.toFixed(2)}x real time`);
  fs.rmSync(downloads, {recursive: true, force: true});
}

// What the page itself weighs, besides the show's module and pictures and the video's muxer.
function pageWeight() {
  const own = fs.readdirSync(siteDir).filter((name) => !/\.(it|pcx)$/i.test(name) && name !== 'vendor');
  const bytes = own.reduce((sum, name) => sum + fs.statSync(path.join(siteDir, name)).size, 0);
  check('the page weighs under 1.2 MB besides the show\'s files and the muxer', bytes < 1200000,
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
  const inSubdirectory = await serve(siteDir, '/a/demo3/');
  const subdirectoryBase = `http://127.0.0.1:${inSubdirectory.address().port}/a/demo3`;
  const browser = Browser.launch(kChromium);
  try {
    pageWeight();
    await openedAsFile(browser);
    await slowLoading(browser, base);
    await touchScreens(browser, subdirectoryBase);
    await realtimeShow(browser, base);
    await clickEndsShow(browser, base);
    await playAgain(browser, base);
    await offlineFiles(browser, base);
    await offlineAddress(browser, base);
    await insecureOrigin(server.address().port);
    await saveVideo(browser, base);
    await secondVisitOffline(browser, inSubdirectory, subdirectoryBase);
  } catch (error) {
    check('the page test ran to its end', false, String(error));
  } finally {
    await browser.close();
    server.close();
    inSubdirectory.close();
  }
  const failed = checks.filter((ok) => !ok).length;
  console.log(`web: ${checks.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
