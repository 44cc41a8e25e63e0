/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';

// The studio is served under "/kilnworks/" and loads its files by relative paths; one bundle
// and one style sheet keep the embedded table small.
export default defineConfig({
  plugins: [svelte()],
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    target: 'es2022',
    // The code editor and the 3D preview are large but fetched only when an editor needs them.
    chunkSizeWarningLimit: 600,
  },
  server: { port: 1421, strictPort: true },
  // Some exporter tests build whole trees; a machine busy with other builds may take several
  // times the default five seconds for one.
  test: { environment: 'node', include: ['src/**/*.test.ts'], testTimeout: 60_000 },
});
