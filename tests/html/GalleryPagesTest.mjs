// The gallery pages in headless Chromium: levels, paging, navigators, pictures, player and looks.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../support/web/chromium.mjs';
import { buildGallery, kProgramDir, photos, writeGallery } from './galleryFixture.mjs';
import { startSite } from './webSite.mjs';

const kClip = { imageFile: '01.jpg', description: 'A clip', sourceMovie: '01.avi', flvMovie: '01.flv' };

const kGalleries = {
  g14: { items: photos(14), rows: 3, cols: 2 },
  g6: { items: photos(6), rows: 2, cols: 3 },
  g10: { items: photos(10), rows: 2, cols: 3 },
  oneColumn: { items: photos(3), rows: 2, cols: 1 },
  one: { items: photos(1) },
  noBig: { items: photos(3), haveBigImg: false },
  clip: { items: [photos(1)[0], kClip], name: 'Clips' },
  'deeper/clip': { items: [photos(1)[0], kClip], name: 'Clips' },
  empty: { items: [], name: 'Nothing yet' },
  zero: { items: photos(3), rows: 0, cols: 0 },
  quotes: {
    name: 'Say &#034;cheese&#034; &lt;b&gt;',
    items: [{ imageFile: '00.jpg', description: 'He said &#034;hi&#034; &amp; it&#039;s $& <i>ok</i>' },
      { imageFile: '01.jpg', description: 'obj is _OBJ_' }],
  },
  orange: { items: photos(3), template: 'orange left' },
};

// What a page shows, read from its DOM.
function summarize() {
  const all = (selector, root = document) => Array.from(root.querySelectorAll(selector));
  const link = (a) => ({ href: a.getAttribute('href'), text: a.textContent });
  const cells = all('td.bdesc[valign=top]');
  const rows = [];
  for (const cell of cells) {
    const row = cell.parentElement;
    if (!rows.length || rows[rows.length - 1].row !== row) rows.push({ row, cells: [] });
    const frame = cell.querySelector('table.tab_color_photo');
    const img = cell.querySelector('img');
    const rect = frame.getBoundingClientRect();
    rows[rows.length - 1].cells.push({
      src: img.getAttribute('src'), alt: img.getAttribute('alt'), loaded: img.naturalWidth,
      href: img.parentElement.getAttribute('href'), text: cell.textContent,
      bold: all('b', cell).map((b) => b.textContent), links: all('a', cell).slice(1).map(link),
      frame: [frame.getAttribute('width'), frame.getAttribute('height')],
      frameSize: [Math.round(rect.width), Math.round(rect.height)],
    });
  }
  const navigator = document.querySelector('td.bbody');
  const picture = all('td.tab_color_photo_td > a > img').find((img) => !img.closest('td.bdesc[valign=top]'));
  const embed = document.querySelector('embed');
  const download = all('a').find((a) => a.textContent === 'Download video');
  return {
    title: document.title,
    name: document.querySelector('font.bname')?.textContent ?? null,
    nameItalic: all('font.bname i').map((i) => i.textContent),
    rows: rows.map((r) => r.cells),
    navLinks: navigator ? all('a', navigator).map(link) : [],
    navBold: navigator ? all('b', navigator).map((b) => b.textContent) : [],
    counter: navigator?.querySelector('font[color=black]')?.textContent ?? null,
    picture: picture ? { src: picture.getAttribute('src'), loaded: picture.naturalWidth,
      href: picture.parentElement.getAttribute('href') } : null,
    embed: embed ? Object.fromEntries(Array.from(embed.attributes).map((a) => [a.name, a.value])) : null,
    download: download ? link(download) : null,
    evil: document.getElementById('evil') !== null,
    flashScripts: performance.getEntriesByType('resource').map((entry) => new URL(entry.name))
      .filter((url) => url.pathname.endsWith('ruffle.js')).map((url) => url.pathname),
  };
}

const names = (rows) => rows.map((row) => row.map((cell) => cell.src));
const thumbs = (...numbers) => numbers.map((n) => `p/${String(n).padStart(2, '0')}.jpg`);

// Each case: gallery, query, and what the page must show.
const kCases = [
  ['no parameters: level 1, page 1', 'g14', '', (s) => {
    assert.equal(s.title, 'Test gallery');
    assert.equal(s.name, 'Test gallery');
    assert.deepEqual(names(s.rows), [thumbs(0, 1), thumbs(2, 3), thumbs(4, 5)]);
    assert.deepEqual(s.navBold, ['1']);
    assert.deepEqual(s.navLinks, [
      { href: '?page=2', text: '2' }, { href: '?page=3', text: '3' }, { href: '?page=2', text: '>>>' }]);
  }],
  ['thumbnail cell: link, alternative text, description, frame of the thumbnail box', 'g14', '?page=2', (s) => {
    const cell = s.rows[0][0];
    assert.equal(cell.src, 'p/06.jpg');
    assert.equal(cell.loaded, 80, 'thumbnail comes from p');
    assert.equal(cell.href, '?level=2&obj=06.jpg&page=2');
    assert.equal(cell.alt, 'Photo 6');
    assert.equal(cell.text, 'Photo 6');
    assert.deepEqual(cell.frame, ['120', '90']);
    assert.deepEqual(cell.frameSize, [120, 90]);
  }],
  ['14 items, 3 x 2: page 3 holds 12 and 13 in one row', 'g14', '?page=3', (s) => {
    assert.deepEqual(names(s.rows), [thumbs(12, 13)]);
    assert.deepEqual(s.navLinks[0], { href: '?page=2', text: '<<<' });
    assert.deepEqual(s.navBold, ['3']);
    assert.ok(!s.navLinks.some((l) => l.text === '>>>'));
  }],
  ['a page above the last shows the last', 'g14', '?page=99', (s) => {
    assert.deepEqual(names(s.rows), [thumbs(12, 13)]);
    assert.deepEqual(s.navBold, ['3']);
  }],
  ['page 0 shows page 1', 'g14', '?page=0', (s) => assert.deepEqual(s.navBold, ['1'])],
  ['a page that is no number shows page 1', 'g14', '?page=abc', (s) => assert.deepEqual(s.navBold, ['1'])],
  ['a negative page shows page 1', 'g14', '?page=-2', (s) => {
    assert.deepEqual(s.navBold, ['1']);
    assert.deepEqual(names(s.rows)[0], thumbs(0, 1));
  }],
  ['leading digits make the page', 'g14', '?page=2x', (s) => assert.deepEqual(s.navBold, ['2'])],
  ['6 items, 2 x 3: one page, no page navigator', 'g6', '', (s) => {
    assert.deepEqual(names(s.rows), [thumbs(0, 1, 2), thumbs(3, 4, 5)]);
    assert.deepEqual(s.navLinks, []);
    assert.deepEqual(s.navBold, []);
  }],
  ['one column: a row per thumbnail', 'oneColumn', '?page=2', (s) => {
    assert.deepEqual(names(s.rows), [thumbs(2)]);
    assert.deepEqual(s.navLinks, [{ href: '?page=1', text: '<<<' }, { href: '?page=1', text: '1' }]);
  }],
  ['level 2 with an obj that matches no item: level 1', 'g14', '?level=2&obj=nothing.jpg', (s) => {
    assert.equal(s.picture, null);
    assert.equal(s.rows.length, 3);
  }],
  ['an obj written with URL escapes matches no item', 'g14', '?level=2&obj=%30%30.jpg', (s) => {
    assert.equal(s.picture, null);
    assert.equal(s.rows.length, 3);
  }],
  ['a level without value counts as none', 'g14', '?level&obj=00.jpg', (s) => assert.equal(s.rows.length, 3)],
  ['a negative level: level 1', 'g14', '?level=-1&obj=01.jpg', (s) => {
    assert.equal(s.picture, null);
    assert.equal(s.rows.length, 3);
  }],
  ['level 2: medium picture from w, linking to level 3', 'g14', '?level=2&obj=01.jpg', (s) => {
    assert.equal(s.rows.length, 0);
    assert.deepEqual(s.picture, { src: 'w/01.jpg', loaded: 200, href: '?level=3&page=1&obj=01.jpg' });
    assert.equal(s.counter, '\u00a0[2/14]\u00a0');
    assert.equal(s.download, null);
  }],
  ['level 3: large picture from f, linking back; links keep the level', 'g14', '?level=3&obj=01.jpg', (s) => {
    assert.deepEqual(s.picture, { src: 'f/01.jpg', loaded: 400, href: '?level=2&page=1&obj=01.jpg' });
    assert.deepEqual(s.navLinks, [
      { href: '?level=3&obj=00.jpg', text: '<<<' },
      { href: '?level=2&page=1&obj=01.jpg', text: '^^^' },
      { href: '?level=3&obj=02.jpg', text: '>>>' }]);
  }],
  ['level 3 without large pictures: level 2', 'noBig', '?level=3&obj=01.jpg', (s) => {
    assert.deepEqual(s.picture, { src: 'w/01.jpg', loaded: 200, href: '?level=3&page=1&obj=01.jpg' });
    assert.equal(s.navLinks[1].href, '?level=1&page=1&obj=01.jpg');
  }],
  ['level 7: level 2', 'g14', '?level=7&obj=01.jpg', (s) => {
    assert.equal(s.picture.src, 'w/01.jpg');
    assert.equal(s.navLinks[0].href, '?level=2&obj=00.jpg');
  }],
  ['first of 10 items: [1/10], previous leads to the tenth', 'g10', '?level=2&obj=00.jpg', (s) => {
    assert.equal(s.counter, '\u00a0[1/10]\u00a0');
    assert.deepEqual(s.navLinks, [
      { href: '?level=2&obj=09.jpg', text: '<<<' },
      { href: '?level=1&page=1&obj=00.jpg', text: '^^^' },
      { href: '?level=2&obj=01.jpg', text: '>>>' }]);
  }],
  ['6 per page: the up link of item index 6 leads to page 2', 'g10', '?level=2&obj=06.jpg', (s) => {
    assert.equal(s.navLinks[1].href, '?level=1&page=2&obj=06.jpg');
  }],
  ['last item: next leads to the first', 'g10', '?level=2&obj=09.jpg', (s) => {
    assert.equal(s.navLinks[2].href, '?level=2&obj=00.jpg');
  }],
  ['one item: previous and next lead to it', 'one', '?level=2&obj=00.jpg', (s) => {
    assert.equal(s.counter, '\u00a0[1/1]\u00a0');
    assert.equal(s.navLinks[0].href, '?level=2&obj=00.jpg');
    assert.equal(s.navLinks[2].href, '?level=2&obj=00.jpg');
  }],
  ['a photo shows its picture and no download link', 'clip', '?level=2&obj=00.jpg', (s) => {
    assert.equal(s.picture.src, 'w/00.jpg');
    assert.equal(s.embed, null);
    assert.equal(s.download, null);
    assert.deepEqual(s.flashScripts, [], 'the emulator is loaded only for a clip');
  }],
  ['a clip shows the player of the medium box and the download link', 'clip', '?level=2&obj=01.jpg', (s) => {
    assert.equal(s.title, 'Clips');
    assert.equal(s.picture, null);
    assert.deepEqual(s.embed, {
      type: 'application/x-shockwave-flash', src: 'a/mediaplayer.swf', width: '320', height: '240',
      quality: 'high', allowfullscreen: 'true',
      flashvars: 'width=320&height=240&file=../w/01.flv&image=../w/01.jpg',
    });
    assert.deepEqual(s.download, { href: 'w/01.avi', text: 'Download video' });
    assert.ok(s.flashScripts.length > 0);
    assert.ok(s.flashScripts.every((path) => path === '/ruffle/ruffle.js'), s.flashScripts.join());
  }],
  ['a gallery kept deeper finds the emulator at the top of the site', 'deeper/clip', '?level=2&obj=01.jpg', (s) => {
    assert.deepEqual(s.flashScripts, ['/photos/ruffle/ruffle.js', '/ruffle/ruffle.js']);
  }],
  ['an empty gallery shows its name and nothing else', 'empty', '', (s) => {
    assert.equal(s.title, 'Nothing yet');
    assert.equal(s.name, 'Nothing yet');
    assert.deepEqual(s.rows, []);
    assert.deepEqual(s.navLinks, []);
  }],
  ['an empty gallery asked for an item shows level 1', 'empty', '?level=2&obj=00.jpg&page=5', (s) => {
    assert.equal(s.name, 'Nothing yet');
    assert.equal(s.picture, null);
  }],
  ['rows and columns of 0 count as 1', 'zero', '?page=2', (s) => {
    assert.deepEqual(names(s.rows), [thumbs(1)]);
    assert.deepEqual(s.navBold, ['2']);
  }],
  ['descriptions keep their character references, markup and dollar signs', 'quotes', '', (s) => {
    assert.equal(s.title, 'Say "cheese" <b>', 'the title shows the characters the references stand for');
    assert.equal(s.name, 'Say "cheese" <b>');
    const cell = s.rows[0][0];
    assert.equal(cell.text, 'He said "hi" & it\'s $& ok');
    assert.equal(cell.alt, 'He said "hi" & it\'s $& <i>ok</i>');
  }],
  ['markup in a built description and album name arrives as markup', 'built', '', (s) => {
    assert.equal(s.title, 'Trip <i>2024</i> "north"');
    assert.equal(s.name, 'Trip 2024 "north"');
    assert.deepEqual(s.nameItalic, ['2024']);
    const [first, second] = s.rows[0];
    assert.equal(first.text, 'Sun and bold sea, "quoted" & it\'s\\ here');
    assert.deepEqual(first.bold, ['bold']);
    assert.equal(first.alt, 'Sun and <b>bold</b> sea, "quoted" & it\'s\\ here');
    assert.deepEqual(second.links, [{ href: 'https://example.com/', text: 'a link' }]);
    assert.equal(second.text, 'With a link and\nlines');
  }],
  ['an obj that matches no item is not written into the page', 'quotes', '?obj=elsewhere', (s) => {
    assert.equal(s.rows[0][1].text, 'obj is ');
  }],
  ['text from the address is never markup', 'g14', "?page=<b id=evil>&level=2&obj='><b id=evil>", (s) => {
    assert.equal(s.evil, false);
    assert.deepEqual(s.navBold, ['1']);
  }],
];

// Width and height from a JPEG's start-of-frame segment.
function jpegSize(bytes) {
  for (let at = 2; at + 9 < bytes.length;) {
    const marker = bytes[at + 1];
    if (marker >= 0xc0 && marker <= 0xc2) return [bytes.readUInt16BE(at + 7), bytes.readUInt16BE(at + 5)];
    at += 2 + bytes.readUInt16BE(at + 2);
  }
  return null;
}

test('the template set in the program folder', () => {
  const html = join(kProgramDir, 'html');
  const player = readFileSync(join(html, 'blue left', 'a', 'mediaplayer.swf'));
  assert.match(player.subarray(0, 3).toString('latin1'), /^[FC]WS$/);
  for (const template of ['blue left', 'orange left']) {
    for (const file of ['htmltpl.js', 'script.js', 'style.css']) {
      const bytes = readFileSync(join(html, template, 'a', file));
      assert.deepEqual([...bytes.subarray(0, 2)], [0xff, 0xfe], `${template}/a/${file} starts with FF FE`);
      const text = bytes.subarray(2).toString('utf16le');
      assert.ok(text.includes('\r\n') && !/[^\r]\n/.test(text), `${template}/a/${file} has CR LF line ends`);
    }
    assert.deepEqual(readFileSync(join(html, template, 'a', 'mediaplayer.swf')), player);
    assert.deepEqual(jpegSize(readFileSync(join(html, template, 'preview.jpg'))), [200, 150]);
  }
  assert.deepEqual(jpegSize(readFileSync(join(html, 'video.jpg'))), [400, 300]);
});

describe('gallery pages', () => {
  let site, server, browser, page;
  const errors = [];

  before(async () => {
    site = mkdtempSync(join(process.env.TMPDIR || tmpdir(), 'albavista-pages-'));
    for (const [name, gallery] of Object.entries(kGalleries)) writeGallery(join(site, 'htdocs', 'photos', name), gallery);
    buildGallery(join(site, 'htdocs', 'photos', 'built'), join(site, 'album'), 'Trip <i>2024</i> "north"', [
      { description: 'Sun and <b>bold</b> sea, "quoted" & it\'s\\ here' },
      { description: 'With <a href=https://example.com/>a link</a> and\r\nlines' }]);
    server = startSite(site);
    browser = await launchChromium();
    page = await browser.context.newPage();
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('dialog', (dialog) => { errors.push(`dialog ${dialog.message()}`); dialog.dismiss(); });
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    if (site) rmSync(site, { recursive: true, force: true });
  });

  for (const [name, gallery, query, check] of kCases) {
    test(`${name} (${gallery}${query})`, async () => {
      errors.length = 0;
      await page.goto(`${server.base}/photos/${gallery}/index.html${query}`, { waitUntil: 'load' });
      check(await page.evaluate(summarize));
      assert.deepEqual(errors, []);
    });
  }

  test('the two templates differ only in their colours and sizes', async () => {
    const look = async (gallery) => {
      await page.goto(`${server.base}/photos/${gallery}/index.html?level=2&obj=00.jpg`, { waitUntil: 'load' });
      return page.evaluate(() => {
        const style = (selector) => getComputedStyle(document.querySelector(selector));
        return {
          main: style('.tab_color_main').backgroundColor,
          photo: style('.tab_color_photo').backgroundColor,
          photoCell: style('.tab_color_photo_td').backgroundColor,
          dark: style('.tab_color_dark').backgroundColor,
          light: style('.tab_color_light').backgroundColor,
          link: [style('a.blink').fontSize, style('a.blink').color],
          zero: style('.bzero').fontSize,
          name: [style('.bname').fontSize, style('.bname').color],
          text: [style('.btext').fontSize, style('.btext').color, style('.btext').fontFamily],
          navigator: [style('.bbody').fontSize, style('.bbody').color],
          counter: style('td.bbody font').color,
        };
      });
    };
    const shared = {
      photoCell: 'rgb(245, 245, 245)', dark: 'rgb(204, 51, 0)', light: 'rgb(255, 255, 255)',
      name: ['20px', 'rgb(255, 255, 255)'], text: ['11px', 'rgb(255, 255, 255)', 'arial, helvetica, verdana'],
      navigator: ['11px', 'rgb(224, 224, 224)'], counter: 'rgb(0, 0, 0)',
    };
    assert.deepEqual(await look('g14'), {
      ...shared, main: 'rgb(51, 102, 153)', photo: 'rgb(51, 102, 153)', link: ['12px', 'rgb(51, 102, 153)'], zero: '1px',
    });
    assert.deepEqual(await look('orange'), {
      ...shared, main: 'rgb(255, 102, 51)', photo: 'rgb(255, 102, 51)', link: ['11px', 'rgb(255, 102, 51)'], zero: '2px',
    });
  });

  test('opened from disk: everything shows, the player is not loaded', async () => {
    errors.length = 0;
    const start = pathToFileURL(join(site, 'htdocs', 'photos', 'clip', 'index.html')).href;
    await page.goto(start, { waitUntil: 'load' });
    const thumbnails = await page.evaluate(summarize);
    assert.deepEqual(thumbnails.rows.map((row) => row.map((cell) => cell.loaded)), [[80, 80]]);
    await page.goto(`${start}?level=2&obj=01.jpg`, { waitUntil: 'load' });
    const item = await page.evaluate(summarize);
    assert.equal(item.embed.src, 'a/mediaplayer.swf');
    assert.deepEqual(item.download, { href: 'w/01.avi', text: 'Download video' });
    assert.deepEqual(item.flashScripts, []);
    assert.deepEqual(errors, []);
  });
});
