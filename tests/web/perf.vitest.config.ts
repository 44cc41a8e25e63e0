import { defineConfig } from 'vitest/config';

// Timing tests of the page. They measure how long the page's own tasks run, which only means
// something on an otherwise quiet machine: ctest runs them alone, never beside the browser
// tests of the main configuration.
export default defineConfig({
  test: {
    include: ['*.perf.ts'],
    globalSetup: ['./lib/build-page.mjs'],
    testTimeout: 180_000,
    hookTimeout: 120_000,
  },
});
