// Switches the page's phase timing on when the page is opened with the
// address fragment "#profile" (the benchmarks do): the data service's phases
// time themselves (service/profile.ts), and this adds how long the components
// take to draw, the style and layout of what they drew and the frame after
// it. The totals are `window.__obrivoProfile`. Never on otherwise.
import { nextTick, type App } from 'vue'
import { addTime, startProfiling, takeAnswerWait } from '../../service'

declare global {
  interface Window {
    __obrivoProfile?: ReturnType<typeof startProfiling>
  }
}

export function profileIfAsked(app: App): void {
  if (location.hash !== '#profile') return
  window.__obrivoProfile = startProfiling()
  // One drawing pass runs every queued component update in one go: it
  // starts with the first component about to be drawn and ends with the
  // last one drawn.
  let passStart: number | null = null
  let passEnd = 0
  const begin = () => {
    if (passStart !== null) return
    const now = performance.now()
    passStart = now
    passEnd = now
    const store = takeAnswerWait(now)
    if (store !== null) addTime('store', store)
    void nextTick(endPass)
  }
  const end = () => {
    passEnd = performance.now()
  }
  function endPass() {
    if (passStart === null) return
    addTime('render', passEnd - passStart)
    passStart = null
    // Style and layout now, forced, so they are timed apart from painting.
    const t = performance.now()
    void document.body.getBoundingClientRect()
    void document.documentElement.scrollHeight
    addTime('layout', performance.now() - t)
    requestAnimationFrame(() => {
      const f = performance.now()
      setTimeout(() => addTime('frame', performance.now() - f), 0)
    })
  }
  app.mixin({ beforeMount: begin, beforeUpdate: begin, mounted: end, updated: end })
}
