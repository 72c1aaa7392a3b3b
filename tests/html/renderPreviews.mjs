// Draws each template's preview.jpg (200 x 150) from a sample gallery page in that template, as
// Chromium shows it. Run by hand after a build when a style sheet changes:
//   node tests/html/renderPreviews.mjs
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../support/web/chromium.mjs';
import { kSourceDir, writeGallery } from './galleryFixture.mjs';

const kColours = ['#6b8e23', '#4682b4', '#d2691e', '#8fbc8f', '#b8860b', '#708090',
  '#cd5c5c', '#5f9ea0', '#9acd32', '#bc8f8f', '#6495ed', '#daa520'];

const work = mkdtempSync(join(tmpdir(), 'albavista-previews-'));
const browser = await launchChromium({ viewport: { width: 560, height: 420 } });
try {
  const page = await browser.context.newPage();
  for (const template of ['blue left', 'orange left']) {
    const folder = join(work, template);
    const items = kColours.map((_, i) => ({ imageFile: `${String(i).padStart(2, '0')}.jpg`, description: `Photo ${i + 1}` }));
    writeGallery(folder, { name: 'My Holiday', rows: 2, cols: 3, swidth: 120, sheight: 90, items, template });
    // Little landscapes: sky over ground in varied colours, so the thumbnails read as photos.
    items.forEach((item, i) => execFileSync('convert', ['-size', '110x82', `gradient:skyblue-${kColours[i]}`,
      '-strip', join(folder, 'p', item.imageFile)]));
    // The whole page, footer included, in the 4:3 of the preview: widen the window to suit its height.
    await page.setViewportSize({ width: 560, height: 420 });
    await page.goto(pathToFileURL(join(folder, 'index.html')).href, { waitUntil: 'load' });
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    await page.setViewportSize({ width: Math.round(height * 4 / 3), height });
    const shot = join(work, `${template}.png`);
    await page.screenshot({ path: shot, fullPage: true });
    execFileSync('convert', [shot, '-resize', '200x150!', '-strip', '-quality', '90',
      '-sampling-factor', '4:2:0', join(kSourceDir, 'html', template, 'preview.jpg')]);
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
