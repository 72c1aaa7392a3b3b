// The index page, the login pages and login.js in headless Chromium, against u.cgi behind lighttpd.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../support/web/chromium.mjs';

const sourceDir = process.env.ALBAVISTA_SOURCE_DIR;
const programDir = process.env.ALBAVISTA_PROGRAM_DIR;
const email = process.env.ALBAVISTA_EXAMPLE_EMAIL;
const password = process.env.ALBAVISTA_EXAMPLE_PASSWORD;
const starter = join(sourceDir, 'tests/support/web/lighttpd-site.sh');

const kFirstAlert =
  "Your email address seems incorrect.  Please try again (check the '@' and '.'s in the email address)";
const kSecondAlert = 'The password field is empty!';

function hex(bytes) {
  return Buffer.from(bytes).toString('hex').toUpperCase();
}

function packageBytes(entries) {
  const parts = [];
  for (const [name, data] of entries) {
    const nameBytes = Buffer.from(name, 'latin1');
    const head = Buffer.alloc(4);
    head.writeUInt32LE(nameBytes.length);
    const size = Buffer.alloc(4);
    size.writeUInt32LE(data === null ? 0xffffffff : data.length);
    parts.push(head, nameBytes, size);
    if (data !== null) parts.push(Buffer.from(data));
  }
  return Buffer.concat(parts);
}

async function upload(base, album, pkg) {
  const headers = {
    'X-AuthEmail': hex(Buffer.from(email)),
    'X-AuthPassword': 'P' + hex(Buffer.from(password)),
    'X-GalleryName': 'G' + hex(Buffer.from(album, 'utf16le')),
  };
  const url = `${base}/cgi-bin/u.cgi`;
  const send = async (command, extra = {}, body) =>
    (await fetch(url, { method: body ? 'PUT' : 'GET', body, headers: { ...headers, ...extra, 'X-Command': command } })).text();
  assert.equal(await send('INIT', { 'X-FileSize': String(pkg.length) }), 'OK0');
  assert.equal(await send('PUT', {}, pkg), 'OK');
  assert.equal(await send('END', { 'X-FileSize': String(pkg.length), 'X-Private': '0' }), 'OK');
}

// Submits the login form of `page` and returns the alert text, or null when the form was sent.
async function submitForm(page, address, pass) {
  await page.fill('input[name=email]', address);
  await page.fill('input[name=password]', pass);
  const alerted = page.waitForEvent('dialog', { timeout: 10000 }).then(async (dialog) => {
    const text = dialog.message();
    await dialog.dismiss();
    return text;
  });
  const sent = page.waitForNavigation({ timeout: 10000 }).then(() => null);
  alerted.catch(() => {});
  sent.catch(() => {});
  await page.click('input[type=submit]');
  return Promise.race([alerted, sent]);
}

const work = mkdtempSync(join(process.env.TMPDIR || tmpdir(), 'albavista-login-'));
const site = join(work, 'site');
cpSync(join(programDir, 'website'), site, {
  recursive: true,
  filter: (path) => !path.startsWith(join(programDir, 'website/htdocs/ruffle')),
});
const state = join(work, 'lighttpd');
const port = execFileSync('bash', [starter, 'start', site, state]).toString().trim();
const base = `http://127.0.0.1:${port}`;
let browser = null;
try {
  await upload(base, 'Summer', packageBytes([['index.html', '<html>summer</html>'], ['p\\', null]]));
  // The album name of an app-built gallery is the link text: UTF-8, shown as text, never as markup.
  const otherAlbum = 'Été à Zürich <b>&amp; 東京</b>';
  await upload(base, otherAlbum, packageBytes([['index.html', '<html>other</html>']]));
  browser = await launchChromium();
  const page = await browser.context.newPage();
  await page.goto(`${base}/photos/`);
  assert.equal(await page.textContent('a[href="/photos/GAL1"]'), 'Summer');
  assert.equal(await page.textContent('a[href="/photos/GAL2"]'), otherAlbum);
  assert.equal(await page.$('a[href="/photos/GAL2"] b'), null);
  assert.equal(await page.evaluate(() => Nwindow), null);

  // Without the login cookie the remove button opens the login window, centred on the screen.
  await page.evaluate(() => {
    const open = window.open;
    window.openedWith = null;
    window.open = function (url, name, features) {
      window.openedWith = [url, name, features];
      return open.call(window, url, name, features);
    };
  });
  const popupPromise = browser.context.waitForEvent('page');
  await page.click('input[name=GAL1]');
  const popup = await popupPromise;
  await popup.waitForLoadState();
  assert.equal(new URL(popup.url()).pathname, '/login.html');
  assert.equal(await page.evaluate(() => Nwindow !== null && Nwindow.name), 'login');
  const [availWidth, availHeight] = await page.evaluate(() => [screen.availWidth, screen.availHeight]);
  assert.deepEqual(await page.evaluate(() => window.openedWith),
    ['/login.html', 'login', `height=200 width=400 top=${availHeight / 2 - 100} left=${availWidth / 2 - 200}`]);
  assert.deepEqual(await popup.evaluate(() => [window.outerWidth, window.outerHeight]).then(([w, h]) => [w >= 400, h >= 200]),
    [true, true]);
  assert.equal((await popup.textContent('td')).trim(), 'Please login:');
  assert.equal(await popup.getAttribute('input[name=email]', 'size'), '24');
  assert.equal(await popup.getAttribute('input[name=password]', 'size'), '24');
  assert.equal(await popup.getAttribute('input[name=op]', 'value'), 'login');
  assert.equal(await popup.getAttribute('input[type=submit]', 'value'), 'Log in');

  // FormCheck refuses what does not look like an e-mail address, then an empty password.
  const formCases = [
    ['first.last@example.com', 'x', kFirstAlert],
    ['first-last@example.com', 'x', kFirstAlert],
    ['@', 'x', kFirstAlert],
    ['admin@localhost', 'x', kFirstAlert],
    ['admin@example.com', '', kSecondAlert],
  ];
  for (const [address, pass, expected] of formCases) {
    assert.equal(await submitForm(popup, address, pass), expected, address);
    assert.equal(new URL(popup.url()).pathname, '/login.html', address);
  }
  assert.equal(await popup.evaluate(() => FormCheck('"any text"@[10.0.0.1]')), false, 'no password yet');
  await popup.fill('input[name=password]', 'x');
  assert.equal(await popup.evaluate(() => FormCheck('"any text"@[10.0.0.1]')), true);
  assert.equal(await popup.evaluate(() => FormCheck('a_1@b.c_d')), true);

  // A wrong password leads to login_in.html, the right one to close.html, which closes itself.
  assert.equal(await submitForm(popup, 'admin@example.com', 'wrongpass'), null);
  assert.equal(new URL(popup.url()).pathname, '/login_in.html');
  assert.match(await popup.innerHTML('body'), /<b><font color="red">Login is incorrect!<\/font><\/b>/);
  assert.equal(await popup.getAttribute('input[name=email]', 'size'), '22');
  assert.equal(await popup.getAttribute('input[name=password]', 'size'), '22');

  const closed = popup.waitForEvent('close', { timeout: 15000 });
  assert.equal(await submitForm(popup, email, password), null);
  assert.equal(new URL(popup.url()).pathname, '/close.html');
  assert.equal((await popup.textContent('center')).replace(/\s+/g, ' ').trim(),
    'Authorization successful.Press (remove) button to remove gallery.');
  assert.equal(await popup.getAttribute('img', 'src'), '/remove.gif');
  assert.equal(await popup.getAttribute('body', 'onload'), 'WaitAndClose(5000);');
  await closed;

  // Logged in: the page script sees photocookie but never the session token.
  const cookieText = await page.evaluate(() => document.cookie);
  assert.match(cookieText, /photocookie=set/);
  assert.doesNotMatch(cookieText, /pass=/);

  // The remove button asks first; Cancel keeps the gallery, OK removes it.
  const asked = page.waitForEvent('dialog', { timeout: 10000 });
  const cancelClick = page.click('input[name=GAL1]');
  const question = await asked;
  assert.equal(question.type(), 'confirm');
  assert.equal(question.message(), 'Are you sure you want to remove the gallery?');
  await question.dismiss();
  await cancelClick;
  assert.equal(new URL(page.url()).pathname, '/photos/');
  assert.ok(existsSync(join(site, 'htdocs/photos/GAL1')));
  page.once('dialog', (dialog) => dialog.accept());
  await Promise.all([page.waitForNavigation(), page.click('input[name=GAL1]')]);
  assert.equal(new URL(page.url()).pathname, '/photos/');
  assert.ok(!existsSync(join(site, 'htdocs/photos/GAL1')));
  assert.equal(await page.$('input[name=GAL1]'), null);
  assert.doesNotMatch(readFileSync(join(site, 'htdocs/photos/index.html'), 'utf8'), /GAL1/);
  console.log('login pages: all checks passed');
} finally {
  if (browser) await browser.close();
  execFileSync('bash', [starter, 'stop', state]);
  rmSync(work, { recursive: true, force: true });
}
