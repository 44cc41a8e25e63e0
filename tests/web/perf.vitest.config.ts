import { defineConfig } from 'vitest/config';

// The page under heavy input. With QUOR_BENCH=1 (bench/page/run.sh) these are benchmarks that
// also hold the page's tasks to their time goals, which only means something on an otherwise
// quiet machine; ctest runs two of them without any timing goal (web_page_heavy_input).
export default defineConfig({
  test: {
    include: ['*.perf.ts'],
    globalSetup: ['./lib/build-page.mjs'],
    testTimeout: 180_000,
    hookTimeout: 120_000,
  },
});
