// Lays out small galleries for the page tests: galdata.js, index.html and a/ as the builder would.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const kSourceDir = process.env.ALBAVISTA_SOURCE_DIR || join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const kProgramDir = process.env.ALBAVISTA_PROGRAM_DIR || join(kSourceDir, 'build', 'program');
export const kGalleryBuild = join(process.env.ALBAVISTA_BUILD_DIR || join(kProgramDir, '..'), 'bench', 'bin', 'gallery-build');

/// Writes text as the programs' text files are: UTF-16LE with byte-order mark and CR LF.
export function writeUtf16(path, text) {
  mkdirSync(dirname(path), { recursive: true });
  const body = Buffer.from(text.replace(/\r?\n/g, '\r\n'), 'utf16le');
  writeFileSync(path, Buffer.concat([Buffer.from([0xff, 0xfe]), body]));
}

/// Makes a JPEG of the given size with ImageMagick; its size tells the tests which folder it is from.
export function makeJpeg(path, width, height, colour = 'steelblue') {
  mkdirSync(dirname(path), { recursive: true });
  execFileSync('convert', ['-size', `${width}x${height}`, `xc:${colour}`, '-strip', path]);
}

function copyFolder(from, to) {
  mkdirSync(to, { recursive: true });
  for (const entry of readdirSync(from, { withFileTypes: true })) {
    if (entry.isDirectory()) copyFolder(join(from, entry.name), join(to, entry.name));
    else copyFileSync(join(from, entry.name), join(to, entry.name));
  }
}

/// The data file as the builder writes it from the template of the data file.
export function galleryData(g) {
  const objects = g.items.map((item) =>
    `{imageFile: "${item.imageFile}", description: "${item.description ?? ''}", ` +
    `sourceMovie: "${item.sourceMovie ?? ''}", flvMovie: "${item.flvMovie ?? ''}"}`);
  return 'var gallery = {\n' +
    `name: "${g.name}",\n` +
    `rows: ${g.rows},\ncols: ${g.cols},\n` +
    `haveBigImg: ${g.haveBigImg},\n` +
    `swidth: ${g.swidth},\nsheight: ${g.sheight},\n` +
    `mwidth: ${g.mwidth},\nmheight: ${g.mheight},\n` +
    `bwidth: ${g.bwidth},\nbheight: ${g.bheight},\n` +
    `data: [${objects.join(', ')}]\n` +
    '};';
}

/// Item list of n photos named as the builder names them (00.jpg, 01.jpg, ...).
export function photos(n) {
  return Array.from({ length: n }, (_, i) => ({
    imageFile: `${String(i).padStart(2, '0')}.jpg`,
    description: `Photo ${i}`,
  }));
}

/// Writes a gallery folder; every picture is a copy of one small JPEG per folder.
export function writeGallery(folder, options) {
  const g = {
    name: 'Test gallery', rows: 3, cols: 2, haveBigImg: true, template: 'blue left',
    swidth: 120, sheight: 90, mwidth: 320, mheight: 240, bwidth: 640, bheight: 480,
    items: [], ...options,
  };
  mkdirSync(folder, { recursive: true });
  writeUtf16(join(folder, 'galdata.js'), galleryData(g));
  copyFileSync(join(kProgramDir, 'html', 'index.html'), join(folder, 'index.html'));
  copyFolder(join(kProgramDir, 'html', g.template, 'a'), join(folder, 'a'));
  const sizes = { p: [80, 60], w: [200, 150], f: [400, 300] };
  for (const [dir, [width, height]] of Object.entries(sizes)) {
    if (dir === 'f' && !g.haveBigImg) { mkdirSync(join(folder, 'f'), { recursive: true }); continue; }
    const sample = join(folder, dir, '.sample.jpg');
    makeJpeg(sample, width, height);
    for (const item of g.items) copyFileSync(sample, join(folder, dir, item.imageFile));
  }
  return g;
}

// One string of an album file: the UTF-16 marker, the length in characters, the UTF-16LE units.
function albumString(text) {
  const units = Buffer.from(text, 'utf16le');
  const length = text.length;
  let prefix;
  if (length < 255) prefix = Buffer.from([0xff, 0xfe, 0xff, length]);
  else if (length < 0xfffe) prefix = Buffer.from([0xff, 0xfe, 0xff, 0xff, length & 0xff, length >> 8]);
  else throw new Error(`album string of ${length} characters is too long for this test`);
  return Buffer.concat([prefix, units]);
}

/// Writes an album file (.gal): per item its path and "description;angle", then name and alias.
export function writeAlbum(path, items, name, alias = '') {
  const strings = [];
  for (const item of items) strings.push(item.path, `${item.description ?? ''};${item.angle ?? 0}`);
  strings.push(name, alias);
  const header = Buffer.alloc(14);
  header.writeInt32LE(0, 0);
  header.writeInt32LE(-1, 4);
  header.writeInt32LE(0, 8);
  header.writeUInt16LE(strings.length, 12);
  writeFileSync(path, Buffer.concat([header, ...strings.map(albumString)]));
}

/// Builds a gallery folder with the application's own gallery builder from an album of photos
/// (each item: description and picture size), made in `work`.
export function buildGallery(folder, work, name, items) {
  mkdirSync(work, { recursive: true });
  const entries = items.map((item, i) => {
    const path = join(work, `photo${i}.jpg`);
    makeJpeg(path, item.width ?? 640, item.height ?? 480);
    return { path, description: item.description };
  });
  const album = join(work, 'album.gal');
  writeAlbum(album, entries, name);
  execFileSync(kGalleryBuild, [kProgramDir, album, folder], { timeout: 120000 });
}
