// Packs PNG icons into one icon file (favicon.ico) for the browser build: an ICO directory whose
// entries hold the PNG files as they are, which every current browser reads.
//   node tools/web/favicon.mjs OUT.ico ICON.png...
import {readFileSync, renameSync, writeFileSync} from 'node:fs';

const [out, ...inputs] = process.argv.slice(2);
if (!out || !inputs.length) {
  console.error('usage: node tools/web/favicon.mjs OUT.ico ICON.png...');
  process.exit(2);
}
const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const icons = inputs.map((path) => {
  const bytes = readFileSync(path);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(PNG) || bytes.toString('latin1', 12, 16) !== 'IHDR') {
    console.error(`favicon: ${path} is not a PNG file`);
    process.exit(1);
  }
  const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20);
  if (width < 1 || width > 256 || height < 1 || height > 256) {
    console.error(`favicon: ${path} is ${width} x ${height}; an icon is at most 256 x 256`);
    process.exit(1);
  }
  return {bytes, width, height};
});

const header = Buffer.alloc(6 + 16 * icons.length);
header.writeUInt16LE(0, 0);
header.writeUInt16LE(1, 2);  // an icon, not a cursor
header.writeUInt16LE(icons.length, 4);
let offset = header.length;
icons.forEach((icon, i) => {
  const at = 6 + 16 * i;
  header.writeUInt8(icon.width % 256, at);  // 0 stands for 256
  header.writeUInt8(icon.height % 256, at + 1);
  header.writeUInt16LE(1, at + 4);  // planes
  header.writeUInt16LE(32, at + 6);  // bits per pixel
  header.writeUInt32LE(icon.bytes.length, at + 8);
  header.writeUInt32LE(offset, at + 12);
  offset += icon.bytes.length;
});
writeFileSync(`${out}.new`, Buffer.concat([header, ...icons.map((icon) => icon.bytes)]));
renameSync(`${out}.new`, out);
