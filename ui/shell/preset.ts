import { definePreset } from '@primeuix/themes'
import Aura from '@primeuix/themes/aura'

// The toolkit's theme: Aura with an emerald primary palette, slate surfaces
// in the light theme and zinc surfaces in the dark one. The dark tokens apply
// under the class "dark" on the root element; the build turns the preset into
// the page's theme style sheet (scripts/themeSheet.ts).
const surface = (palette: string) => ({
  0: '#ffffff',
  50: `{${palette}.50}`,
  100: `{${palette}.100}`,
  200: `{${palette}.200}`,
  300: `{${palette}.300}`,
  400: `{${palette}.400}`,
  500: `{${palette}.500}`,
  600: `{${palette}.600}`,
  700: `{${palette}.700}`,
  800: `{${palette}.800}`,
  900: `{${palette}.900}`,
  950: `{${palette}.950}`,
})

// The same colours for each kind of toast, from its own palette.
const TOAST_KINDS = { info: 'blue', success: 'green', warn: 'yellow', error: 'red' } as const
const toastTints = <T>(tint: (palette: string) => T) =>
  Object.fromEntries(Object.entries(TOAST_KINDS).map(([kind, palette]) => [kind, tint(palette)])) as Record<
    keyof typeof TOAST_KINDS,
    T
  >

export const ObrivoPreset = definePreset(Aura, {
  semantic: {
    primary: {
      50: '{emerald.50}',
      100: '{emerald.100}',
      200: '{emerald.200}',
      300: '{emerald.300}',
      400: '{emerald.400}',
      500: '{emerald.500}',
      600: '{emerald.600}',
      700: '{emerald.700}',
      800: '{emerald.800}',
      900: '{emerald.900}',
      950: '{emerald.950}',
    },
    // A 2 px ring that stands out at least 3:1 from the page in either theme.
    focusRing: { width: '2px' },
    colorScheme: {
      light: { surface: surface('slate'), focusRing: { color: '{primary.700}' } },
      dark: { surface: surface('zinc'), focusRing: { color: '{primary.color}' } },
    },
  },
  // White text needs a darker fill than the light theme's primary green (and
  // red) to be read at 4.5:1: filled buttons take the shade two steps down,
  // coloured text takes shade 700. The dark theme keeps the toolkit's own.
  components: {
    button: {
      colorScheme: {
        light: {
          root: {
            primary: {
              background: '{primary.700}',
              hoverBackground: '{primary.800}',
              activeBackground: '{primary.900}',
              borderColor: '{primary.700}',
              hoverBorderColor: '{primary.800}',
              activeBorderColor: '{primary.900}',
              focusRing: { color: '{primary.700}' },
            },
            danger: {
              background: '{red.600}',
              hoverBackground: '{red.700}',
              activeBackground: '{red.800}',
              borderColor: '{red.600}',
              hoverBorderColor: '{red.700}',
              activeBorderColor: '{red.800}',
              focusRing: { color: '{red.600}' },
            },
          },
          outlined: { primary: { color: '{primary.700}' }, danger: { color: '{red.600}' } },
          text: { primary: { color: '{primary.700}' }, danger: { color: '{red.600}' } },
          link: { color: '{primary.700}', hoverColor: '{primary.800}', activeColor: '{primary.800}' },
        },
      },
    },
    // The options not chosen, on their surface-100 track.
    togglebutton: {
      colorScheme: { light: { root: { color: '{surface.600}' }, icon: { color: '{surface.600}' } } },
    },
    // Cards rest flat on their border and lift with a shadow only under the
    // pointer (.card-lift): a blurred shadow under every card of a long grid
    // makes each frame of the web view several times dearer to paint.
    card: { root: { shadow: 'none' } },
    // Toasts are opaque: the toolkit's own are tinted glass, through which the
    // text of the cards under them shows (in the dark theme most of all).
    toast: {
      colorScheme: {
        light: { root: { blur: '0' }, ...toastTints((c) => ({ background: `{${c}.50}` })) },
        dark: {
          root: { blur: '0' },
          ...toastTints((c) => ({
            background: `color-mix(in srgb, {${c}.500} 16%, {surface.900})`,
            borderColor: `color-mix(in srgb, {${c}.700} 60%, {surface.900})`,
          })),
        },
      },
    },
  },
})

export const DARK_MODE_SELECTOR = '.dark'
