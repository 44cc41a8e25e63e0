import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['*.test.ts'],
    globalSetup: ['./lib/build-page.mjs'],
    // Browser tests run side by side under ctest; on a busy machine a real-core test can take long.
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});
