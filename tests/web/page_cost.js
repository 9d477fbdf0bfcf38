// Plays the show in headless Chromium at one page size and measures what the browser's processes cost
// over one scene: their processor time (user and system, from /proc) over the scene's wall time, by the
// kind of process, with the pictures painted and the underruns the page counted.
// Usage: node page_cost.js SITE_DIR WIDTHxHEIGHT FIRST_POSITION END_POSITION SEED (from the first poll
// of the first position to the first of the end position, or the show's end).
// Prints one JSON line. With PULSE_SERVER set the sound goes to that server; otherwise it is muted.
'use strict';

const fs = require('fs');
const {Browser} = require('./devtools.js');
const {serve} = require('./site_server.js');

const [siteDir, size, first, end, seed] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const kTicks = 100;  // USER_HZ, the unit of /proc/PID/stat's times on Linux

// Processor seconds of every process in the group, by Chromium's --type= (the browser has none).
function groupCpu(group) {
  const byKind = {};
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let stat;
    let command;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch (e) {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(fields[2]) !== group) continue;
    const type = /--type=([a-z-]+)/.exec(command);
    const service = /--utility-sub-type=([a-zA-Z.]+)/.exec(command);
    const kind = type === null ? 'browser' : service !== null ? service[1].replace(/^.*\./, '') : type[1];
    byKind[kind] = (byKind[kind] || 0) + (Number(fields[11]) + Number(fields[12])) / kTicks;
  }
  return byKind;
}

(async () => {
  const server = await serve(siteDir);
  const browser = Browser.launch(process.env.CHROMIUM || '/usr/bin/chromium', {sound: !!process.env.PULSE_SERVER});
  try {
    const page = await browser.newPage(width, height);
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?seed=${seed}`);
    await page.waitFor("window.demo3 && demo3.phase === 'ready'", 60000, 'the page to load');
    await page.click('#start');
    await page.waitFor(`demo3.status && demo3.status.position >= ${first}`, 120000, `position ${first}`);
    const before = {cpu: groupCpu(browser.child.pid), time: Date.now(),
                    paints: await page.evaluate('demo3.paints'), pictures: await page.evaluate('demo3.pictures')};
    await page.waitFor(`demo3.status.position >= ${end} || demo3.phase !== 'playing'`, 300000, `position ${end}`);
    const after = {cpu: groupCpu(browser.child.pid), time: Date.now(),
                   paints: await page.evaluate('demo3.paints'), pictures: await page.evaluate('demo3.pictures')};
    const seconds = (after.time - before.time) / 1000;
    const percent = {};
    let total = 0;
    for (const kind of Object.keys(after.cpu)) {
      const used = after.cpu[kind] - (before.cpu[kind] || 0);
      percent[kind] = Number((100 * used / seconds).toFixed(1));
      total += used;
    }
    console.log(JSON.stringify({size, seconds: Number(seconds.toFixed(1)), cpuPercent: Number((100 * total / seconds).toFixed(1)),
                                byProcess: percent, paintsPerSecond: Number(((after.paints - before.paints) / seconds).toFixed(1)),
                                picturesPerSecond: Number(((after.pictures - before.pictures) / seconds).toFixed(1)),
                                audio: await page.evaluate('demo3.audio')}));
  } finally {
    await browser.close();
    server.close();
  }
})().catch((error) => {
  console.error(String(error));
  process.exit(1);
});
