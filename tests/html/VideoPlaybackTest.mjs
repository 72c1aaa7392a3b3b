// A clip of a gallery plays in the page: the gallery builder makes a gallery of a photo and a clip,
// lighttpd serves it beside the site's Flash emulator, and a click on the player makes its picture
// change frame after frame.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../support/web/chromium.mjs';
import { kGalleryBuild, kProgramDir, makeJpeg, writeAlbum } from './galleryFixture.mjs';
import { startSite } from './webSite.mjs';

const kRuffle = join(kProgramDir, 'website', 'htdocs', 'ruffle');

function ffmpeg(...args) {
  execFileSync('ffmpeg', ['-nostdin', '-loglevel', 'error', '-y', ...args], { timeout: 60000 });
}

const kClip = { imageFile: '01.jpg', description: 'A clip', sourceMovie: '01.avi', flvMovie: '01.flv' };

// A twenty-second clip with picture and sound, as a camera would leave it.
function makeClip(path) {
  ffmpeg('-f', 'lavfi', '-i', 'testsrc=size=320x240:rate=25', '-f', 'lavfi', '-i', 'sine=frequency=440',
    '-t', '20', '-c:v', 'mpeg4', '-c:a', 'pcm_s16le', path);
}

// The gallery builder's own run on an album of a photo and a clip.
function buildGallery(folder, work) {
  const photo = join(work, 'photo.jpg');
  const clip = join(work, 'clip.avi');
  makeJpeg(photo, 640, 480);
  makeClip(clip);
  const album = join(work, 'album.gal');
  writeAlbum(album, [{ path: photo, description: 'A photo' }, { path: clip, description: kClip.description }], 'Clips');
  execFileSync(kGalleryBuild, [kProgramDir, album, folder], { timeout: 120000 });
}

let site, server, browser;

before(async () => {
  assert.ok(existsSync(join(kRuffle, 'ruffle.js')), `${kRuffle} is missing: build the project after npm install`);
  assert.ok(existsSync(kGalleryBuild), `${kGalleryBuild} is missing: build the project`);
  site = mkdtempSync(join(process.env.TMPDIR || tmpdir(), 'albavista-video-'));
  // The site's own layout: galleries in htdocs/photos/, the emulator in htdocs/ruffle/.
  const gallery = join(site, 'htdocs', 'photos', 'GAL1');
  const work = join(site, 'album');
  mkdirSync(work);
  buildGallery(gallery, work);
  symlinkSync(kRuffle, join(site, 'htdocs', 'ruffle'));
  server = startSite(site);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (site) rmSync(site, { recursive: true, force: true });
});

test('a click plays the clip, the next click pauses it', async () => {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.base}/photos/GAL1/index.html?level=2&obj=01.jpg`, { waitUntil: 'load' });

  const player = page.locator('ruffle-embed').first();
  await player.waitFor({ state: 'visible', timeout: 60000 });
  const box = await player.boundingBox();
  const mediumBox = await page.evaluate(() => [gallery.mwidth, gallery.mheight]);
  assert.deepEqual(await page.evaluate(() => gallery.data[1]), kClip);
  assert.deepEqual([Math.round(box.width), Math.round(box.height)], mediumBox);
  const frame = async () => (await player.screenshot({ timeout: 30000 })).toString('base64');

  // The picture once it stands still: two samples in a row alike, or null when it keeps moving.
  const stillFrame = async () => {
    let last = await frame();
    for (let sample = 0; sample < 15; sample++) {
      await page.waitForTimeout(300);
      const shot = await frame();
      if (shot === last) return shot;
      last = shot;
    }
    return null;
  };

  // Before the click the player stands still on the preview picture.
  await page.waitForFunction(() => {
    const log = window.performance.getEntriesByType('resource').map((entry) => entry.name);
    return log.some((name) => name.endsWith('/photos/GAL1/w/01.jpg'));
  }, null, { timeout: 60000 });
  const still = await stillFrame();
  assert.ok(still, 'nothing moves before the click');

  await player.click();
  const frames = new Set();
  for (let sample = 0; sample < 40 && frames.size < 4; sample++) {
    await page.waitForTimeout(250);
    const shot = await frame();
    if (shot !== still) frames.add(shot);
  }
  assert.ok(frames.size >= 4, `the picture changed ${frames.size} times after the click`);

  await player.click();
  const paused = await stillFrame();
  assert.ok(paused, 'the second click pauses');
  assert.notEqual(paused, still, 'paused on a frame of the video');

  const log = readFileSync(join(site, 'state', 'access.log'), 'utf8');
  assert.match(log, /"GET \/photos\/GAL1\/a\/mediaplayer\.swf HTTP\/1\.1" 200 /);
  assert.match(log, /"GET \/photos\/GAL1\/w\/01\.jpg HTTP\/1\.1" 200 /);
  assert.match(log, /"GET \/photos\/GAL1\/w\/01\.flv HTTP\/1\.1" 200 /);
  assert.deepEqual(errors, []);
});
