import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['*.test.ts'],
    globalSetup: ['./lib/build-page.mjs'],
    testTimeout: 60_000,
    hookTimeout: 120_000,
  },
});
