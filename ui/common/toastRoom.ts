// Where the toasts go. A toast must never lie over a control of the screen
// being worked on (the last rows' buttons, the add forms at the bottom, the
// board's columns), so toasts are drawn in the side bar's free room, between
// its entries and the user box, and as wide as that room. Without a side bar
// (the sign-in screen) they take the window's bottom left corner, clear of
// the centred sign-in card.
import { shallowRef } from 'vue'

/** The side bar's free room, while a side bar is shown. */
export const toastRoom = shallowRef<HTMLElement | null>(null)

/** The toast area's box, in px from the window's left and bottom edges. */
export interface ToastPlace {
  left: number
  bottom: number
  width: number
  maxHeight: number
}

/** Margin and width of the toasts in the window's corner. */
export const CORNER_GAP = 16
export const CORNER_WIDTH = 260
/** A room lower than this still shows one short toast whole. */
export const LEAST_HEIGHT = 96

type Box = Pick<DOMRect, 'left' | 'top' | 'bottom' | 'width'>

export function toastPlace(room: Box | null, window: { width: number; height: number }): ToastPlace {
  if (!room || room.width <= 0)
    return {
      left: CORNER_GAP,
      bottom: CORNER_GAP,
      width: Math.min(CORNER_WIDTH, window.width - 2 * CORNER_GAP),
      maxHeight: window.height - 2 * CORNER_GAP,
    }
  return {
    left: room.left,
    bottom: window.height - room.bottom,
    width: room.width,
    maxHeight: Math.max(LEAST_HEIGHT, room.bottom - room.top),
  }
}
