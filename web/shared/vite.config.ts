/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';

// Only the package's own tests use this; the front ends compile its sources with their own
// configuration.
export default defineConfig({
  plugins: [svelte()],
  test: { environment: 'node' },
});
