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
    colorScheme: {
      light: { surface: surface('slate') },
      dark: { surface: surface('zinc') },
    },
  },
})

export const DARK_MODE_SELECTOR = '.dark'
