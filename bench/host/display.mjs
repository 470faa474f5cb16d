// A private X display whose framebuffer is a memory-mapped file, so frames are
// read straight from what the display shows, without a round trip to the
// X server, and the programs' pointer and keyboard driven by xdotool.
import { spawn, execFileSync } from 'node:child_process'
import { closeSync, mkdirSync, mkdtempSync, openSync, readSync, rmSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms))

export async function startDisplay(width = 1920, height = 1080) {
  const fbdir = mkdtempSync('/dev/shm/obrivo-bench-fb-')
  const xvfb = spawn(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-fbdir', fbdir, '-nolisten', 'tcp', '-noreset'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] },
  )
  let out = ''
  xvfb.stdio[3].on('data', (c) => (out += c))
  while (!out.includes('\n')) await sleep(20)
  const display = `:${out.trim()}`
  const frames = new FrameReader(join(fbdir, 'Xvfb_screen0'), width, height)
  const xdotool = (...args) => execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' })
  // The pointer rests in a corner no window covers, so it neither hovers
  // anything nor changes shape on the frames compared.
  const parkPointer = () => xdotool('mousemove', String(width - 1), String(height - 1))
  parkPointer()
  return {
    display,
    frames,
    xdotool,
    parkPointer,
    stop() {
      frames.close()
      xvfb.kill()
      rmSync(fbdir, { recursive: true, force: true })
    },
  }
}

// The framebuffer file is an XWD image: a header, then the pixels, which
// fill the end of the file.
class FrameReader {
  constructor(path, width, height) {
    this.fd = openSync(path, 'r')
    this.width = width
    this.height = height
    this.bytes = width * height * 4
    const header = Buffer.alloc(104)
    readSync(this.fd, header, 0, 104, 0)
    const headerSize = header.readUInt32BE(0)
    const colours = header.readUInt32BE(76)
    this.offset = headerSize + colours * 12
  }
  /** A new copy of the frame on display now. */
  grab() {
    const buf = Buffer.allocUnsafe(this.bytes)
    readSync(this.fd, buf, 0, this.bytes, this.offset)
    return buf
  }
  /** The frame on display now, read into `buf`. */
  read(buf) {
    readSync(this.fd, buf, 0, this.bytes, this.offset)
    return buf
  }
  close() {
    closeSync(this.fd)
  }
}

/**
 * Whether two frames show the same screen: equal, or differing only inside a
 * box no wider than a text caret (a blinking caret is not a change of screen),
 * or in a few scattered pixels (text drawn a shade apart from one start to the
 * next), fewer than any glyph or control would change.
 */
export function sameScreen(a, b, width) {
  if (a.equals(b)) return true
  const pa = new Uint32Array(a.buffer, a.byteOffset, a.length >> 2)
  const pb = new Uint32Array(b.buffer, b.byteOffset, b.length >> 2)
  let minX = Infinity, maxX = -1, minY = Infinity, maxY = -1, n = 0
  for (let i = 0; i < pa.length; i++) {
    if (((pa[i] ^ pb[i]) & 0xffffff) === 0) continue
    n++
    const x = i % width
    const y = (i - x) / width
    if (x < minX) minX = x
    if (x > maxX) maxX = x
    if (y < minY) minY = y
    if (y > maxY) maxY = y
    if ((maxX - minX > 3 || maxY - minY > 40) && n > SCATTERED) return false
  }
  return true
}

const SCATTERED = 40

/** Writes a frame as a PNG (through ImageMagick). */
export function saveScreen(display, frame, png) {
  mkdirSync(dirname(png), { recursive: true })
  const raw = `${png}.bgra`
  writeFileSync(raw, frame)
  execFileSync('convert', ['-size', `${display.frames.width}x${display.frames.height}`, '-depth', '8', `bgra:${raw}`, '-alpha', 'off', png])
  rmSync(raw)
}

/** The box around the pixels that differ between two frames, for messages. */
export function differingBox(a, b, width) {
  const pa = new Uint32Array(a.buffer, a.byteOffset, a.length >> 2)
  const pb = new Uint32Array(b.buffer, b.byteOffset, b.length >> 2)
  let minX = Infinity, maxX = -1, minY = Infinity, maxY = -1, n = 0
  for (let i = 0; i < pa.length; i++) {
    if (((pa[i] ^ pb[i]) & 0xffffff) === 0) continue
    n++
    const x = i % width
    const y = (i - x) / width
    minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y)
  }
  return n ? `${n} pixels in ${maxX - minX + 1}x${maxY - minY + 1}+${minX}+${minY}` : 'none'
}
