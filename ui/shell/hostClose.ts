// The page's side of the program's close. As the window closes, the host asks
// the page to finish what it has already shown (a picked status shows at once,
// before it is stored) and waits, for a few seconds at most, for the answer
// before the page's storage takes no more changes. When it could not wait that
// long, the next start says so.

/** The document event by which the host asks; the page takes it by cancelling it. */
export const SETTLE_EVENT = 'obrivo:settle'
/** The document event by which the page answers: every change it showed is stored, or has failed. */
export const SETTLED_EVENT = 'obrivo:settled'

export const UNCONFIRMED_CLOSE_SUMMARY = 'Fechamento sem confirmação'
export const UNCONFIRMED_CLOSE_DETAIL = 'Alterações feitas pouco antes de fechar podem não ter sido salvas.'

/**
 * Answers each request of the host once `settled` has resolved (or failed).
 * Gives a function that stops answering.
 */
export function answerCloseRequests(target: EventTarget, settled: () => Promise<void>): () => void {
  const onRequest = (event: Event) => {
    event.preventDefault()
    const answer = () => void target.dispatchEvent(new Event(SETTLED_EVENT))
    settled().then(answer, answer)
  }
  target.addEventListener(SETTLE_EVENT, onRequest)
  return () => target.removeEventListener(SETTLE_EVENT, onRequest)
}

/** True when the host says its last close ended before the page's changes were known to be stored. */
export function lastCloseUnconfirmed(bridge: ObrivoBridge | undefined = globalThis.window?.__OBRIVO__): boolean {
  return bridge?.lastCloseUnconfirmed === true
}
