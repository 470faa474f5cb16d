// Component tests: every mounted wrapper is unmounted after its test, then the
// document is emptied for the next one (hooks run last-registered first).
// Files that run without a DOM (the pure service tests) skip both.
import { afterEach } from 'vitest'

if (typeof document !== 'undefined') {
  const { enableAutoUnmount } = await import('@vue/test-utils')
  afterEach(() => {
    document.body.innerHTML = ''
  })
  enableAutoUnmount(afterEach)
}
