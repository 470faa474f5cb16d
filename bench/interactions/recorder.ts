// The in-page half of the interaction benchmark, the same script in both
// programs. Once armed, the first trusted input event starts the clock; the
// screen is settled once the expected result is shown, no answer of the data
// service is on its way, and no part of the page has changed for QUIET_MS; the
// time is then that of the frame painted after the last change. With the
// page's phase timing on ("#profile"), each measurement also gives the
// milliseconds spent in each phase.
//
// Kept as plain JavaScript text: it is sent to the page as it stands.

export const QUIET_MS = 150

export const INSTALL_RECORDER = `
if (!window.__bench) {
  const QUIET = ${QUIET_MS}
  const now = () => performance.now()
  const later = window.setTimeout.bind(window)
  const b = { armed: false, t0: null, lastChange: 0, lastPaint: 0, pending: 0, painting: false }
  const paintAfter = () => {
    if (b.painting) return
    b.painting = true
    requestAnimationFrame(() => later(() => { b.painting = false; b.lastPaint = now() }, 0))
  }
  new MutationObserver(() => { b.lastChange = now(); paintAfter() }).observe(document, {
    subtree: true, childList: true, attributes: true, characterData: true,
  })
  // A write waits for the cross-page lock and the save count before its
  // answer's timer starts: from its request for the lock until then (or until
  // it fails), it is an answer on its way too.
  const opening = []
  const close = (w) => {
    const i = opening.indexOf(w)
    if (i < 0) return
    opening.splice(i, 1)
    b.pending--
  }
  const locks = navigator.locks
  if (locks) {
    const request = locks.request.bind(locks)
    locks.request = (...args) => {
      const w = {}
      opening.push(w)
      b.pending++
      const held = request(...args)
      held.then(() => close(w), () => close(w))
      return held
    }
  }
  // The data service answers after 80 ms: those timers are the answers on their way.
  window.setTimeout = function (fn, ms, ...rest) {
    if (ms !== 80 || typeof fn !== 'function') return later(fn, ms, ...rest)
    // Writes answer in the order they asked for the lock.
    if (opening.length) close(opening[0])
    b.pending++
    return later((...args) => {
      b.pending--
      b.lastChange = now()
      try { return fn(...args) } finally { paintAfter() }
    }, ms, ...rest)
  }
  for (const type of ['pointerdown', 'mousedown', 'keydown', 'click']) {
    window.addEventListener(type, (e) => {
      if (!b.armed || b.t0 !== null || !e.isTrusted) return
      const t = now()
      // The event's own time when it is on the same clock and plausible: it also counts the wait before delivery.
      b.t0 = e.timeStamp <= t && e.timeStamp > t - 1000 ? e.timeStamp : t
    }, true)
  }
  b.arm = () => {
    b.armed = true
    b.t0 = null
    const p = window.__obrivoProfile
    if (p) for (const k of Object.keys(p)) p[k] = 0
  }
  b.settle = (readySource, timeoutMs) => new Promise((resolve) => {
    const ready = new Function('return (' + readySource + ')')
    const start = now()
    const tick = () => {
      const t = now()
      const quietSince = Math.max(b.lastChange, b.t0 ?? 0)
      if (b.t0 !== null && b.pending === 0 && !b.painting && t - quietSince >= QUIET && ready()) {
        b.armed = false
        const end = Math.max(b.lastPaint, b.t0)
        const p = window.__obrivoProfile
        resolve({ ms: end - b.t0, phases: p ? { ...p } : null })
      } else if (t - start > timeoutMs) {
        b.armed = false
        resolve({ error: 'not settled: input ' + (b.t0 !== null) + ', answers waiting ' + b.pending + ', ready ' + ready() })
      } else later(tick, 10)
    }
    tick()
  })
  window.__bench = b
}
`
